#pragma once
// A short interface sound for an event of the flat controls. Every event
// plays the same click ("ENC_001", a WAVE resource of the program), to its
// end before Play returns. Where no sound can be played, nothing is played
// and nothing is said.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

enum TSoundEvent : int { seBtnClick, seMenu, seMenuClick, seMoveIntoBtn, sePanelExpand };

class TFlatSound : public QObject {
  Q_OBJECT
  Q_PROPERTY(TSoundEvent Event READ Event WRITE SetEvent)

 public:
  explicit TFlatSound(QObject* parent = nullptr);

  TSoundEvent Event() const { return event_; }
  // Stores the event; plays nothing.
  void SetEvent(TSoundEvent value) { event_ = value; }

  // The sound of Event / of `event`, which stays as it is.
  void Play() { PlayThis(event_); }
  void PlayThis(TSoundEvent event);

  // The resource an event plays; empty for a value outside the five.
  static QString SoundOf(int event);
  // A sound resource's WAVE bytes; empty when there is none of that name.
  static QByteArray Wave(const QString& name);

  // What plays the WAVE bytes, synchronously. Tests put a recorder here;
  // an empty one restores the platform's.
  using Player = std::function<void(const QByteArray& wave)>;
  static void SetPlayer(Player player);

 private:
  TSoundEvent event_ = seBtnClick;
};
