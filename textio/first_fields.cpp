/*
 * Takes field 1 of each line from text that may come in pieces: the reader keeps the line's part,
 * the field's text and its pending blanks between calls of take_first_field. A call returns once a
 * field ends, with the bytes used so far, or with all bytes and no field when the piece runs out,
 * and the caller passes the rest next. The rest of a line is skipped, and end_first_fields
 * finishes a last line left without its line end.
 */
#include "textio/first_fields.hpp"

#include <cstring>

#include "textio/fields.hpp"

namespace textio {

namespace {

using Part = FirstFieldReader::Part;

// Blanks are held as a count and written out only before the next other byte, so trailing blanks
// never join the text: " a b " keeps "a b". A byte that would push the text past first_field_kept
// is dropped and marks the field longer.
void keep(FirstFieldReader& reader, char byte) {
  FirstField& field = reader.field;
  if (byte == ' ') {
    if (!field.text.empty()) ++reader.blanks;  // blanks in front are no part of it
    return;
  }
  const std::size_t size = field.text.size() + reader.blanks + 1;
  if (size > first_field_kept) {
    field.longer = true;
    return;
  }
  field.text.append(reader.blanks, blank);
  field.text += byte;
  reader.blanks = 0;
}

// Field 1 is complete: the rest of its line is not looked at.
FirstFieldTaken field_ended(FirstFieldReader& reader, std::size_t bytes) {
  FirstFieldTaken taken{bytes, true, std::move(reader.field)};
  reader.field = FirstField{};
  reader.blanks = 0;
  reader.part = Part::rest_of_line;
  return taken;
}

void start_line(FirstFieldReader& reader) {
  reader.part = Part::before_field;
  reader.in_line = false;
  reader.after_cr = reader.line_end_byte == '\r';
}

}  // namespace

FirstFieldTaken take_first_field(FirstFieldReader& reader, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // With '\r' as the line end, a '\n' right after it belongs to the same line end; the flag
    // outlasts the call, so the pair may be split between two pieces.
    if (reader.after_cr) {
      reader.after_cr = false;
      if (text[at] == '\n') {
        ++at;
        continue;
      }
    }
    if (reader.part == Part::rest_of_line) {
      const void* const stop = std::memchr(text.data() + at, reader.line_end_byte, text.size() - at);
      if (stop == nullptr) return {text.size(), false, {}};
      at = static_cast<std::size_t>(static_cast<const char*>(stop) - text.data()) + 1;
      start_line(reader);
      continue;
    }
    const char byte = text[at];
    if (byte == reader.line_end_byte) {
      FirstFieldTaken taken = field_ended(reader, at + 1);
      start_line(reader);
      return taken;
    }
    reader.in_line = true;
    const bool separates = byte == comma || byte == tab;
    switch (reader.part) {
      case Part::before_field:
        if (byte == double_quote) {
          reader.part = Part::quoted;
        } else if (separates) {
          return field_ended(reader, at + 1);
        } else if (byte != blank) {
          reader.part = Part::unquoted;
          keep(reader, byte);
        }
        break;
      case Part::unquoted:
        if (separates) return field_ended(reader, at + 1);
        keep(reader, byte);
        break;
      case Part::quoted:
        // What follows the closing quote, up to the next comma, is ignored.
        if (byte == double_quote) return field_ended(reader, at + 1);
        keep(reader, byte == tab ? comma : byte);
        break;
      case Part::rest_of_line: break;
    }
    ++at;
  }
  return {text.size(), false, {}};
}

FirstFieldTaken end_first_fields(FirstFieldReader& reader) {
  // Nothing to give when this line's field was already given or the line has no byte yet.
  if (reader.part == Part::rest_of_line || !reader.in_line) return {};
  return field_ended(reader, 0);
}

}  // namespace textio
