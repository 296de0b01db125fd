#include "game/catalogue/chart_reader.h"

#include <simdjson.h>

namespace chart_reader {
namespace {

namespace od = simdjson::ondemand;

class ChartReader {
  public:
    bool Read(std::string_view text, size_t readable, Level& level, std::string& error) {
        badNote = false;
        // The reader looks a few bytes past the end of what it reads: without that much room
        // after the text, it reads its own copy.
        const char* data = text.data();
        if (readable < text.size() + simdjson::SIMDJSON_PADDING) {
            padded_.assign(text);
            padded_.resize(text.size() + simdjson::SIMDJSON_PADDING);
            data = padded_.data();
            readable = padded_.size();
        }
        od::document doc;
        if (parser_.iterate(data, text.size(), readable).get(doc)) return NotJson(error);
        od::object root;
        if (const auto e = doc.get_object().get(root))
            return e == simdjson::INCORRECT_TYPE ? Fail(error, "document: expected an object")
                                                 : NotJson(error);
        for (auto entry : root) {
            if (entry.error()) return NotJson(error);
            od::field& field = entry.value_unsafe();
            std::string_view key;
            if (field.unescaped_key().get(key)) return NotJson(error);
            od::value value = field.value();
            bool ok = true;
            if (key == "slug") {
                ok = ReadSlug(value, level.slug, error);
            } else if (key == "noteNumbers") {
                ok = ReadNoteNumbers(value, level.noteNumbers, error);
            } else if (key == "timeStamps") {
                ok = ReadNumbers(value, "timeStamps", level.timeStamps, level.noteNumbers.size(),
                                 error);
            } else if (key == "lengths") {
                ok = ReadNumbers(value, "lengths", level.lengths, level.noteNumbers.size(), error);
            }
            if (!ok) return false;
        }
        // Anything after the chart's closing brace is a broken file, not a chart and some noise.
        if (!doc.current_location().error()) return NotJson(error);
        return true;
    }

    // The first note number outside 0-127, reported only once the lists are known to line up, as
    // unequal lists are the graver fault.
    bool badNote = false;
    size_t badNoteIndex = 0;
    std::string badNoteText;

  private:
    static bool Fail(std::string& error, std::string message) {
        error = std::move(message);
        return false;
    }
    static bool NotJson(std::string& error) { return Fail(error, "not valid JSON"); }
    static std::string Path(const char* list, size_t index) {
        return std::string(list) + "[" + std::to_string(index) + "]";
    }

    static bool ReadSlug(od::value& value, std::string& slug, std::string& error) {
        bool isNull = false;
        if (value.is_null().get(isNull)) return NotJson(error);
        if (isNull) return slug.clear(), true;
        std::string_view text;
        if (const auto e = value.get_string().get(text))
            return e == simdjson::INCORRECT_TYPE ? Fail(error, "slug: expected a string")
                                                 : NotJson(error);
        slug.assign(text);
        return true;
    }

    static bool OpenList(od::value& value, const char* name, od::array& list, std::string& error) {
        if (const auto e = value.get_array().get(list))
            return e == simdjson::INCORRECT_TYPE
                       ? Fail(error, std::string(name) + ": expected an array")
                       : NotJson(error);
        return true;
    }

    static bool ReadNumbers(od::value& value, const char* name, std::vector<double>& out,
                            size_t expected, std::string& error) {
        od::array list;
        if (!OpenList(value, name, list, error)) return false;
        std::vector<double> read;
        read.reserve(expected);
        for (auto element : list) {
            double number = 0;
            if (const auto e = element.get_double().get(number))
                return e == simdjson::INCORRECT_TYPE
                           ? Fail(error, Path(name, read.size()) + ": expected a number")
                           : NotJson(error);
            read.push_back(number);
        }
        out = std::move(read);
        return true;
    }

    bool ReadNoteNumbers(od::value& value, std::vector<int32_t>& out, std::string& error) {
        od::array list;
        if (!OpenList(value, "noteNumbers", list, error)) return false;
        std::vector<int32_t> read;
        read.reserve(out.size());
        badNote = false;  // a later list under the same key replaces the earlier one
        for (auto element : list) {
            od::value item;
            if (element.get(item)) return NotJson(error);
            int64_t number = 0;
            if (item.get_int64().get(number)) {
                if (!IntegerFault(item, read.size(), error)) return false;
                number = -1;  // noted as out of range
            } else if (number < 0 || number > 127) {
                NoteOutOfRange(read.size(), std::to_string(number));
            }
            // Kept in range of the list's type; a refused chart is never used.
            read.push_back(number < 0 || number > 127 ? 0 : static_cast<int32_t>(number));
        }
        out = std::move(read);
        return true;
    }

    // Why an element is no int64: not a number or a fraction (wrong type), an integer beyond
    // 64 bits (noted as out of range; returns true), or broken text.
    bool IntegerFault(od::value& item, size_t index, std::string& error) {
        od::json_type type;
        if (item.type().get(type)) return NotJson(error);
        if (type == od::json_type::number) {
            od::number_type kind;
            if (item.get_number_type().get(kind)) return NotJson(error);
            if (kind == od::number_type::unsigned_integer) {
                std::string_view raw = item.raw_json_token();
                while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' ||
                                        raw.back() == '\r' || raw.back() == '\t'))
                    raw.remove_suffix(1);
                NoteOutOfRange(index, std::string(raw));
                return true;
            }
        }
        return Fail(error, Path("noteNumbers", index) + ": expected an integer");
    }

    void NoteOutOfRange(size_t index, std::string text) {
        if (badNote) return;
        badNote = true;
        badNoteIndex = index;
        badNoteText = std::move(text);
    }

    od::parser parser_;
    std::string padded_;
};

}  // namespace

bool Read(std::string_view text, size_t readable, Level& level, BadNote& badNote,
          std::string& error) {
    // One reader per thread: it keeps its buffers from chart to chart.
    thread_local ChartReader reader;
    const bool ok = reader.Read(text, readable, level, error);
    badNote = {reader.badNote, reader.badNoteIndex, reader.badNoteText};
    return ok;
}

}  // namespace chart_reader
