// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names are bytes. A name that is valid UTF-8 becomes its text; each byte of a name that
// is not stands for itself as one of the code points U+DC80..U+DCFF, so that every name comes
// back to exactly its bytes. Such a text is only ever turned into bytes through FileNameBytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kestrova {

// The text of a file name or path as the system gives it.
QString FileNameText(QByteArrayView bytes);
// The bytes that FileNameText made `text` from; any other text as UTF-8.
QByteArray FileNameBytes(const QString& text);
// A name as a person reads it: each byte that is not UTF-8 shown as U+FFFD.
QString ShownFileName(const QString& text);

} // namespace kestrova
