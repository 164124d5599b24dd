// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// A cards file read back by the flashcard importer's text rules, written apart from the
// writer: header lines "#key:value" at the top; then records of tab-separated fields, ended by
// LF; a field that begins with '"' runs to the next '"' that is not doubled, and holds tabs and
// line ends; the HTML fields' entities decoded and their "<br>" taken as line breaks.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CardsFile
{
    std::vector<std::pair<std::string, std::string>> headers; // in order
    std::vector<std::vector<std::string>> records;
    std::string error; // empty when the file read cleanly
};

inline CardsFile ReadCardsFile(std::string_view text)
{
    CardsFile out;
    std::size_t at = 0;
    while (at < text.size() && text[at] == '#') {
        const std::size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            out.error = "header without ':': " + std::string(line);
            return out;
        }
        out.headers.emplace_back(std::string(line.substr(1, colon - 1)), std::string(line.substr(colon + 1)));
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    std::vector<std::string> record;
    std::string field;
    while (at < text.size()) {
        if (text[at] == '"') {
            ++at;
            for (;;) {
                if (at >= text.size()) {
                    out.error = "quoted field not closed";
                    return out;
                }
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += text[at++];
            }
            if (at < text.size() && text[at] != '\t' && text[at] != '\n') {
                out.error = "text after a closing quote";
                return out;
            }
        } else {
            while (at < text.size() && text[at] != '\t' && text[at] != '\n') {
                if (text[at] == '"' || text[at] == '\r') {
                    out.error = "'\"' or CR in an unquoted field";
                    return out;
                }
                field += text[at++];
            }
        }
        record.push_back(std::move(field));
        field.clear();
        if (at >= text.size()) {
            out.error = "last record without LF";
            out.records.push_back(std::move(record));
            return out;
        }
        if (text[at++] == '\n') {
            out.records.push_back(std::move(record));
            record.clear();
        }
    }
    return out;
}

// An HTML field as lines of text: "<br>" breaks a line, the entities &amp; &lt; &gt; &quot;
// are decoded; any other markup or a bare '&' gives nothing.
inline std::optional<std::vector<std::string>> HtmlLines(std::string_view html)
{
    std::vector<std::string> lines(1);
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::size_t at = 0;
    while (at < html.size()) {
        const std::string_view rest = html.substr(at);
        if (rest.starts_with("<br>")) {
            lines.emplace_back();
            at += 4;
            continue;
        }
        if (rest[0] == '<' || rest[0] == '>')
            return std::nullopt;
        if (rest[0] == '&') {
            bool known = false;
            for (const auto &[entity, c] : entities) {
                if (rest.starts_with(entity)) {
                    lines.back() += c;
                    at += entity.size();
                    known = true;
                    break;
                }
            }
            if (!known)
                return std::nullopt;
            continue;
        }
        lines.back() += rest[0];
        ++at;
    }
    return lines;
}
