// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sections of the help documents: each screen's section carries the screen's window name as
// its HTML id, so F1 can open the guide where the screen is described. Errors: a document that
// cannot be read has no sections.

#include <QString>
#include <QStringList>

namespace kestrova {

// The ids (id="..." and <a name="...">) of an HTML document, in the order they appear.
QStringList HelpSectionIds(const QString& html);
// The ids of the document at `path`; none when it cannot be read.
QStringList HelpSectionIdsOfFile(const QString& path);
// The first of `documents` (paths) that has a section `id`; empty when none has.
QString HelpDocumentWithSection(const QStringList& documents, const QString& id);
// What the help viewer is given to show a document at a section: "FILE#id".
QString HelpAddress(const QString& document, const QString& id);
// The inverse: a document and its section; an address whose whole text is a file stays whole.
struct HelpPlace {
    QString document;
    QString section;
};
HelpPlace SplitHelpAddress(const QString& address);

} // namespace kestrova
