#pragma once
// "wykaz.num" as one copy of the program read it. Two copies started in one
// folder share the file: each writes it at close only when its own list
// changed, and a copy never writes silently over a list that another copy
// saved after this one read it.

#include <QByteArray>
#include <QString>

class NumbersListFile {
 public:
  explicit NumbersListFile(const QString& path = QString()) : m_path(path) {}

  const QString& Path() const { return m_path; }

  // Loads the file into NumbersList (LoadNumbersList) and remembers what was
  // read and what the file held. False with the reason when the file exists
  // but cannot be read; the list is then left as it was.
  bool Load(QString* error);

  // Whether the file was read at start (or was not there): one that could
  // not be read is never written over.
  bool Read() const { return m_read; }

  // Whether NumbersList differs from what was read.
  bool ListChanged() const;

  // Whether the file is no longer what was read: made, removed, or saved
  // with other bytes (by another copy of the program) since. A file that
  // cannot be read now counts as changed.
  bool FileChanged() const;

  // Whether the file already holds exactly what a save would write: the
  // list's bytes, and no byte more or less. Then there is nothing to save,
  // whoever wrote it.
  bool FileHoldsList() const;

  // Saves NumbersList (SaveNumbersList); what it saved is then what was read.
  bool Save(QString* error);

 private:
  // The file's bytes and size, or that it is not there.
  struct OnDisk {
    bool exists = false;
    qint64 size = 0;
    QByteArray bytes;  // as a load puts them into the list
    bool operator==(const OnDisk&) const = default;
  };
  bool Look(OnDisk* disk) const;
  OnDisk AsRead() const;

  QString m_path;
  bool m_read = false;
  QByteArray m_list;  // the list as read
  OnDisk m_disk;      // the file as read
};
