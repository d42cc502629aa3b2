// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choices of a fixed list kept as enums, each with one table of its texts. A table is an
// array of entries with `value`, `text` (as shown, blanks included) and `reportName` (what the
// report tool takes, in any case), plus whatever else follows from the choice.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// Whether each entry of `table` stands at its value's place, as EntryOf and ChoiceText take it.
template <typename Table>
constexpr bool InEnumOrder(const Table& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].value) != i)
            return false;
    return true;
}

// The value whose text is exactly `text`, or nullopt.
template <typename Table>
constexpr auto ValueOfText(const Table& table, std::string_view text)
    -> std::optional<std::decay_t<decltype(table[0].value)>>
{
    for (const auto& entry : table)
        if (entry.text == text)
            return entry.value;
    return std::nullopt;
}

// A list's choice as a data file gave it: one of the entries, or a text that is none of them (a
// hand-edited file). Such a text is shown and written back as it stands, and no calculation
// takes it.
template <typename E>
struct FileChoice {
    E entry{};
    std::optional<std::string> unlisted;

    constexpr FileChoice() = default;
    constexpr FileChoice(E value) : entry(value) {}

    // The entry, or nullopt for an unlisted text.
    constexpr std::optional<E> listed() const { return unlisted ? std::nullopt : std::optional<E>(entry); }
    bool operator==(const FileChoice&) const = default;
    constexpr bool operator==(E value) const { return !unlisted && entry == value; }
};

// The text of a choice: its table's text, or the unlisted text as it stands. Tables list every
// value once, in the enum's order.
template <typename Table, typename E>
std::string ChoiceText(const Table& table, const FileChoice<E>& choice)
{
    if (choice.unlisted)
        return *choice.unlisted;
    return std::string(table[static_cast<std::size_t>(choice.entry)].text);
}

// The choice a data file's text stands for.
template <typename Table>
auto ChoiceOfText(const Table& table, std::string_view text) -> FileChoice<std::decay_t<decltype(table[0].value)>>
{
    using E = std::decay_t<decltype(table[0].value)>;
    if (const std::optional<E> value = ValueOfText(table, text))
        return FileChoice<E>(*value);
    FileChoice<E> choice;
    choice.unlisted = std::string(text);
    return choice;
}

} // namespace kestrova
