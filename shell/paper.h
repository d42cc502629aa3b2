// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paper a printout is laid on: ISO A4 or US Letter, the user's by their locale unless a
// printer says. Errors: a name that is no paper gives nothing.

#include <QString>

#include <optional>
#include <string_view>

namespace kestrova {

enum class Paper { A4, Letter };

// The paper of a locale ("" the environment's, else a name such as "de_DE.UTF-8"): the C
// library's LC_PAPER for it where the system has that locale, else the locale's measurement
// system (US customary units print on Letter, all others on A4).
Paper PaperOfLocale(const QString& name = {});

inline const char* PaperName(Paper paper)
{
    return paper == Paper::Letter ? "letter" : "a4";
}
inline std::optional<Paper> PaperNamed(std::string_view name)
{
    if (name == "a4")
        return Paper::A4;
    if (name == "letter")
        return Paper::Letter;
    return std::nullopt;
}

} // namespace kestrova
