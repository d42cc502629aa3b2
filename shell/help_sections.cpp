// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/help_sections.h"

#include <QRegularExpression>

#include "shell/file_io.h"

namespace kestrova {

namespace {

// A help document is a few dozen kilobytes; a larger file is no help document.
constexpr qint64 HelpReadLimit = 4 * 1024 * 1024;

} // namespace

QStringList HelpSectionIds(const QString& html)
{
    // The blank required before the attribute keeps out names that merely end in "id", such as
    // data-id, and [^>]* keeps a match within one tag.
    static const QRegularExpression anchor(
        QStringLiteral("<[A-Za-z][^>]*\\s(?:id|name)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    QStringList ids;
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Group 1 holds a double-quoted value and is null when the value stood in single quotes,
        // which is group 2.
        const QString id = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

QStringList HelpSectionIdsOfFile(const QString& path)
{
    const auto bytes = ReadRegularFile(path, HelpReadLimit);
    return bytes ? HelpSectionIds(QString::fromUtf8(*bytes)) : QStringList();
}

// The documents are read anew at each call, in order, and those after the first match are not
// read.
QString HelpDocumentWithSection(const QStringList& documents, const QString& id)
{
    if (id.isEmpty())
        return {};
    for (const QString& document : documents)
        if (HelpSectionIdsOfFile(document).contains(id))
            return document;
    return {};
}

QString HelpAddress(const QString& document, const QString& id)
{
    return id.isEmpty() ? document : document + QLatin1Char('#') + id;
}

HelpPlace SplitHelpAddress(const QString& address)
{
    // The last "#" divides the address: "a#b.html#Menu" gives the document "a#b.html" and the
    // section "Menu".
    const qsizetype hash = address.lastIndexOf(QLatin1Char('#'));
    // A file whose own name holds "#" is shown whole.
    if (hash < 0 || PathExists(address))
        return {address, {}};
    return {address.left(hash), address.mid(hash + 1)};
}

} // namespace kestrova
