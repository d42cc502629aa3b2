// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_names.h"

namespace kestrova {

namespace {

constexpr char16_t ByteMark = 0xDC00; // a byte b >= 0x80 that is not UTF-8 stands as ByteMark + b

// Whether text[i] stands for a byte: a low surrogate of that range without its high one (the
// second half of a character beyond U+FFFF may fall in the same range).
bool IsByte(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    return c >= ByteMark + 0x80 && c <= ByteMark + 0xFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

// The length of the well-formed UTF-8 sequence at `at` (1 to 4), or 0 when there is none.
int SequenceLength(const unsigned char* at, qsizetype left)
{
    const unsigned char c = at[0];
    if (c < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED) // no surrogates
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || at[1] < low || at[1] > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (at[k] < 0x80 || at[k] > 0xBF)
            return 0;
    return length;
}

} // namespace

QString FileNameText(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = SequenceLength(data + i, bytes.size() - i);
        if (length == 0) {
            text += QChar(char16_t(ByteMark + data[i]));
            ++i;
        } else {
            text += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        }
    }
    return text;
}

QByteArray FileNameBytes(const QString& text)
{
    bool plain = true;
    for (qsizetype i = 0; i < text.size() && plain; ++i)
        plain = !IsByte(text, i);
    if (plain)
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype run = 0; // the start of the text not yet written
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsByte(text, i))
            continue;
        bytes += QStringView(text).sliced(run, i - run).toUtf8();
        bytes += char(text[i].unicode() - ByteMark);
        run = i + 1;
    }
    bytes += QStringView(text).sliced(run).toUtf8();
    return bytes;
}

QString ShownFileName(const QString& text)
{
    QString shown = text;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsByte(text, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

} // namespace kestrova
