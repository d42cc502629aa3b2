// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delimited_text.h"

namespace kestrova {

namespace {

// The first byte from `p` on whose kind is one of `stops`, or `end`.
const unsigned char* SkipTo(const unsigned char* p, const unsigned char* end, const unsigned char* kinds,
                            unsigned char stops)
{
    // The bound is tested first, so `end` itself is never read.
    while (p < end && (kinds[*p] & stops) == 0)
        ++p;
    return p;
}

} // namespace

// Gives each byte its kind once, so that the scans need a single table lookup per byte. The text
// and the dialect's marks are held as views and must outlive the reader.
DelimitedText::DelimitedText(std::string_view text, Dialect dialect) : text_(text), dialect_(dialect)
{
    if (dialect.quoting == Quoting::Spreadsheet)
        kinds_[static_cast<unsigned char>('"')] = Quote;
    kinds_[static_cast<unsigned char>('\r')] = LineEnd;
    kinds_[static_cast<unsigned char>('\n')] = LineEnd;
    kinds_[static_cast<unsigned char>(dialect.separator)] = Separator;
    if (dialect.quoting == Quoting::Marks)
        for (const char mark : dialect.marks)
            kinds_[static_cast<unsigned char>(mark)] |= Mark;
}

// The three below run for nearly every field, so they are inlined into their callers.
inline std::size_t DelimitedText::plainEnd(std::size_t from) const
{
    const auto* const text = reinterpret_cast<const unsigned char*>(text_.data());
    // Quotes and marks do not stop the scan: inside a plain field they are ordinary text, so
    // ab"c,d ends at the comma.
    return static_cast<std::size_t>(SkipTo(text + from, text + text_.size(), kinds_, Separator | LineEnd) - text);
}

// Needs `at_` to be on a CR or LF, as it reads there without a check. CR LF counts as one line.
inline void DelimitedText::endLine()
{
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')
        ++at_;
    ++at_;
    ++lineNumber_;
}

// The common end of a field: `end` must be a separator, a line end or the end of the text. It
// steps past that byte and sets the state from which next() starts, where an index of 0 means a
// new record.
inline FieldEnd DelimitedText::finish(std::size_t end)
{
    at_ = end;
    afterSeparator_ = false;
    if (at_ >= text_.size()) {
        index_ = 0;
        return FieldEnd::Text;
    }
    if (text_[at_] == dialect_.separator) {
        ++at_;
        ++index_;
        // Lets next() give one more, empty field when the text stops right after the separator.
        afterSeparator_ = true;
        return FieldEnd::Separator;
    }
    endLine();
    index_ = 0;
    return FieldEnd::Line;
}

bool DelimitedText::next(DelimitedField& field)
{
    const std::size_t size = text_.size();
    if (at_ >= size && !afterSeparator_)
        return false;
    // Taken at the first field only, so the fields after a quoted one that spans lines still
    // report the line where the record began.
    if (index_ == 0)
        recordLine_ = lineNumber_;
    field.mark = 0;
    field.after = {};
    field.line = recordLine_;
    field.index = index_;
    const bool spreadsheet = dialect_.quoting == Quoting::Spreadsheet;
    if (!spreadsheet)
        while (at_ < size && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    // An enclosure counts only at the start of the field, which in Marks quoting is after the
    // skipped blanks.
    if (at_ < size && (spreadsheet ? text_[at_] == '"' : isMark(text_[at_])))
        return spreadsheet ? quotedField(field) : markedField(field);
    const std::size_t end = plainEnd(at_);
    field.text = std::string_view(text_.data() + at_, end - at_);
    field.end = finish(end);
    return true;
}

// Returns a view of the input where it can and builds a string in `owned_` only when the field's
// text is not one unbroken run.
bool DelimitedText::quotedField(DelimitedField& field)
{
    const std::size_t size = text_.size();
    // A quoted field runs to the quote that is not doubled, over line ends too.
    std::string* own = nullptr;
    std::size_t run = at_ + 1;
    std::size_t j = run;
    int lines = 0;
    for (; j < size; ++j) {
        if (text_[j] == '"') {
            if (j + 1 >= size || text_[j + 1] != '"')
                break;
            if (!own)
                own = &owned_.emplace_back();
            // Copies the run with the first of the two quotes, then restarts after the second. For
            // "a""b" this appends a" and later b, giving a"b.
            own->append(text_.substr(run, j + 1 - run));
            run = ++j + 1;
        } else if (text_[j] == '\n') {
            ++lines;
        }
    }
    field.mark = '"';
    // No closing quote was found, so the rest of the text is used up and the next call returns
    // false.
    if (j >= size) {
        at_ = size;
        afterSeparator_ = false;
        index_ = 0;
        field.text = {};
        field.end = FieldEnd::Unclosed;
        return true;
    }
    lineNumber_ += lines;
    const std::size_t rest = j + 1;
    const std::size_t end = plainEnd(rest);
    // Text after the closing quote also needs a copy, to join the two parts: "ab"cd is read as
    // abcd. Otherwise the field is a view of what lies between the quotes.
    if (own || end > rest) {
        if (!own)
            own = &owned_.emplace_back();
        own->append(text_.substr(run, j - run));
        own->append(text_.substr(rest, end - rest));
        field.text = *own;
    } else {
        field.text = text_.substr(run, j - run);
    }
    field.end = finish(end);
    return true;
}

// Ends at the next mark of the same kind. Since marks are not doubled, the text is always a plain
// view: "a" x gives the text a and, in `after`, a blank and x.
bool DelimitedText::markedField(DelimitedField& field)
{
    const std::size_t size = text_.size();
    const char mark = text_[at_];
    std::size_t j = at_ + 1;
    int lines = 0;
    for (; j < size && text_[j] != mark; ++j) {
        if (!dialect_.enclosedFieldsSpanLines && isLineEnd(j))
            break;
        lines += text_[j] == '\n';
    }
    field.mark = mark;
    if (j >= size || text_[j] != mark) {
        // Spanning lines, the mark runs to the end of the text; else the next line is read.
        afterSeparator_ = false;
        index_ = 0;
        at_ = dialect_.enclosedFieldsSpanLines ? size : j;
        // Steps over the line end that stopped the scan, so that the next call starts on a fresh
        // line.
        if (at_ < size)
            endLine();
        field.text = {};
        field.end = FieldEnd::Unclosed;
        return true;
    }
    lineNumber_ += lines;
    field.text = text_.substr(at_ + 1, j - at_ - 1);
    const std::size_t end = plainEnd(j + 1);
    field.after = text_.substr(j + 1, end - j - 1);
    field.end = finish(end);
    return true;
}

// Tries to split the line in one pass and otherwise goes field by field through next(). That works
// because a failed splitPlainLine leaves the reading position where it was.
bool DelimitedText::nextLine(std::vector<DelimitedField>& fields, bool* unclosed, std::size_t most)
{
    fields.clear();
    if (unclosed)
        *unclosed = false;
    if (splitPlainLine(fields, most))
        return true;
    DelimitedField field;
    if (!next(field))
        return false;
    // An empty field in quotes has its mark set and so is kept as a field; only a plain empty one
    // that makes up the whole line is dropped.
    const bool blankLine = field.mark == 0 && field.text.empty() &&
                           (field.end == FieldEnd::Line || field.end == FieldEnd::Text);
    if (blankLine)
        return true;
    for (;;) {
        // The fields read before the unclosed one stay in `fields`.
        if (field.end == FieldEnd::Unclosed) {
            if (unclosed)
                *unclosed = true;
            return true;
        }
        if (fields.size() < most)
            fields.push_back(field);
        if (field.end != FieldEnd::Separator)
            return true;
        // With enough fields kept, the rest is skipped in one scan if possible. If not, the loop
        // reads on through next() and drops what it gets.
        if (fields.size() == most && skipPlainRest())
            return true;
        if (!next(field))
            return true;
    }
}

bool DelimitedText::splitPlainLine(std::vector<DelimitedField>& fields, std::size_t most)
{
    // Works from the start of a line only, so that `index_` and `afterSeparator_` are 0 and false
    // and need no reset at the end.
    if (dialect_.quoting != Quoting::Spreadsheet || index_ != 0 || afterSeparator_ || at_ >= text_.size())
        return false;
    const auto* const first = reinterpret_cast<const unsigned char*>(text_.data()) + at_;
    const auto* const end = reinterpret_cast<const unsigned char*>(text_.data()) + text_.size();
    const unsigned char* p = first;
    std::size_t kept = 0;
    for (const unsigned char* from = first;;) {
        p = SkipTo(p, end, kinds_, Separator | LineEnd | Quote);
        // A quote could open a field that holds a line end: such a line is read field by field.
        if (p < end && kinds_[*p] == Quote) {
            // Nothing but `fields` has changed so far, so clearing it lets the caller start the
            // line again.
            fields.clear();
            return false;
        }
        const bool separator = p < end && kinds_[*p] == Separator;
        // An empty line holds no field.
        if (kept < most && (separator || p > first || kept > 0)) {
            // Made where it lies: a field built aside and copied in would wait on its own stores.
            fields.emplace_back(std::string_view(reinterpret_cast<const char*>(from), static_cast<std::size_t>(p - from)),
                                lineNumber_, static_cast<int>(kept++),
                                separator ? FieldEnd::Separator : p < end ? FieldEnd::Line : FieldEnd::Text);
        }
        if (!separator)
            break;
        from = ++p;
        if (kept == most) {
            // Separators no longer matter, but a quote still does: it might open a field that
            // holds a line end, and stopping at that one would split the record.
            p = SkipTo(p, end, kinds_, LineEnd | Quote);
            if (p < end && kinds_[*p] == Quote) {
                fields.clear();
                return false;
            }
            break;
        }
    }
    // The position moves only now, when the whole line is known to hold no quote.
    at_ += static_cast<std::size_t>(p - first);
    if (at_ < text_.size())
        endLine();
    return true;
}

// Called right after a separator. A quote in the rest makes it give up before anything is moved,
// as the line end found might lie inside a quoted field.
bool DelimitedText::skipPlainRest()
{
    if (dialect_.quoting != Quoting::Spreadsheet)
        return false;
    const auto* const first = reinterpret_cast<const unsigned char*>(text_.data()) + at_;
    const auto* const end = reinterpret_cast<const unsigned char*>(text_.data()) + text_.size();
    const unsigned char* const stop = SkipTo(first, end, kinds_, LineEnd | Quote);
    if (stop < end && kinds_[*stop] == Quote)
        return false;
    // The scan stopped at a line end or the end of the text, so finish() closes the record and the
    // next field starts a new one.
    finish(at_ + static_cast<std::size_t>(stop - first));
    return true;
}

} // namespace kestrova
