#include "flatsound.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <mmsystem.h>
#include <windows.h>
#endif

// The resource file lives in a static library, so it is registered by hand.
static void InitSoundResources() { Q_INIT_RESOURCE(sounds); }

namespace {

// The platform's playback. Windows plays from memory; elsewhere the first
// sound player found on the PATH plays a temporary copy. Without one,
// nothing happens.
void PlatformPlay(const QByteArray& wave) {
  if (wave.isEmpty()) return;
#ifdef Q_OS_WIN
  PlaySoundW(reinterpret_cast<LPCWSTR>(wave.constData()), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT);
#else
  static const QString player = [] {
    for (const char* name : {"paplay", "pw-play", "aplay"}) {
      const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
      if (!path.isEmpty()) return path;
    }
    return QString();
  }();
  if (player.isEmpty()) return;
  QTemporaryFile file;
  if (!file.open() || file.write(wave) != wave.size() || !file.flush()) return;
  QStringList args;
  if (player.endsWith(QLatin1String("aplay"))) args << QStringLiteral("-q");
  args << file.fileName();
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(player, args);
  // The click is a quarter of a second; a stuck player is not waited for long.
  if (process.waitForStarted(1000) && !process.waitForFinished(2000)) process.kill();
#endif
}

TFlatSound::Player& CurrentPlayer() {
  static TFlatSound::Player player;
  return player;
}

}  // namespace

TFlatSound::TFlatSound(QObject* parent) : QObject(parent) { InitSoundResources(); }

QString TFlatSound::SoundOf(int event) {
  switch (event) {
    case seBtnClick:
    case seMenu:
    case seMenuClick:
    case seMoveIntoBtn:
    case sePanelExpand: return QStringLiteral("ENC_001");
    default: return QString();
  }
}

QByteArray TFlatSound::Wave(const QString& name) {
  InitSoundResources();
  if (name.isEmpty()) return {};
  QFile f(QStringLiteral(":/sounds/") + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void TFlatSound::SetPlayer(Player player) { CurrentPlayer() = std::move(player); }

void TFlatSound::PlayThis(TSoundEvent event) {
  const QByteArray wave = Wave(SoundOf(event));
  if (wave.isEmpty()) return;
  if (CurrentPlayer())
    CurrentPlayer()(wave);
  else
    PlatformPlay(wave);
}
