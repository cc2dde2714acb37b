#pragma once
// Texts the exchange and the numbers list keep as bytes are in the Windows-1250
// code page; these turn them into text and back.

#include <QByteArray>
#include <QString>

#include <cstdint>

QString FromCp1250(const std::uint8_t* bytes, qsizetype length);
// A character the code page lacks becomes '?'.
QByteArray ToCp1250(const QString& text);
