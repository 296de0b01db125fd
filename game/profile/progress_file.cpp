#include "game/profile/progress_file.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/json/json_utility.h"

namespace progress_file {
namespace {

constexpr size_t kLists = 6;  // the fields of Progress

// Reads the file's object straight into the lists as the parser goes, without a document in
// between: loading the progress of a thousand songs at the menu's start costs no more than the
// parse itself. The place of a bad value is worked out only when there is one. A list given twice
// is read from its last occurrence, as a document would keep it.
class ProgressReader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit ProgressReader(Progress& progress) {
        size_t k = 0;
        progress.VisitFields([&](const char* name, auto& list) {
            names_[k] = name;
            if constexpr (std::is_same_v<std::decay_t<decltype(list)>, std::vector<bool>>)
                bools_[k] = &list;
            else
                ints_[k] = &list;
            ++k;
        });
    }

    bool topIsObject() const { return topIsObject_; }
    // The first list, in field order, that could not be read, with why; empty when none.
    std::string error() const {
        for (size_t k = 0; k < kLists; ++k)
            if (!errors_[k].empty()) return errors_[k];
        return {};
    }

    bool null() override {
        Item(Kind::Other);
        return true;
    }
    bool boolean(bool value) override {
        if (!Item(Kind::Bool)) return true;
        bools_[field_]->push_back(value);
        return true;
    }
    bool number_integer(number_integer_t value) override {
        if (!Item(Kind::Integer)) return true;
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max())
            return Bad("out of range");
        ints_[field_]->push_back(static_cast<int32_t>(value));
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (!Item(Kind::Integer)) return true;
        // A number past int32 would wrap into some other song's id.
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return Bad("out of range");
        ints_[field_]->push_back(static_cast<int32_t>(value));
        return true;
    }
    bool number_float(number_float_t, const string_t&) override {
        Item(Kind::Other);
        return true;
    }
    bool string(string_t&) override {
        Item(Kind::Other);
        return true;
    }
    bool binary(binary_t&) override {
        Item(Kind::Other);
        return true;
    }

    bool start_object(std::size_t) override {
        if (depth_ == 0) topIsObject_ = true;
        Container();
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        if (depth_ == 1) field_ = kNone;
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ != 1) return true;
        field_ = kNone;
        for (size_t k = 0; k < kLists; ++k)
            if (name == names_[k]) field_ = k;
        if (field_ != kNone) {
            // A list given again replaces what came before it.
            errors_[field_].clear();
            if (bools_[field_]) bools_[field_]->clear();
            if (ints_[field_]) ints_[field_]->clear();
            count_ = 0;
            expectingList_ = true;
        }
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 1 && field_ != kNone && expectingList_) {
            expectingList_ = false;
            inList_ = true;
        } else {
            Container();
        }
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        if (depth_ == 1) {
            inList_ = false;
            field_ = kNone;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    static constexpr size_t kNone = kLists;
    enum class Kind { Bool, Integer, Other };

    // A value in place of a list, or a list or object among a list's items.
    void Container() {
        if (depth_ == 1 && field_ != kNone && expectingList_) {
            expectingList_ = false;
            Fail(std::string(names_[field_]) + ": expected an array");
        } else if (depth_ == 2 && inList_) {
            at_ = count_++;
            Bad(bools_[field_] ? "expected true or false" : "expected an integer");
        }
    }
    // A plain value: true when it is an item of a list still being read, of the list's kind.
    bool Item(Kind kind) {
        if (depth_ == 1 && field_ != kNone && expectingList_) {
            expectingList_ = false;
            Fail(std::string(names_[field_]) + ": expected an array");
            return false;
        }
        if (depth_ != 2 || !inList_) return false;
        at_ = count_++;
        if (!errors_[field_].empty()) return false;
        if (bools_[field_] ? kind != Kind::Bool : kind != Kind::Integer) {
            Bad(bools_[field_] ? "expected true or false" : "expected an integer");
            return false;
        }
        return true;
    }
    // The item at `at_` is bad: the parse goes on, and the list is read no further.
    bool Bad(const char* why) {
        Fail(std::string(names_[field_]) + "[" + std::to_string(at_) + "]: " + why);
        return true;
    }
    void Fail(std::string why) {
        if (errors_[field_].empty()) errors_[field_] = std::move(why);
    }

    std::array<const char*, kLists> names_{};
    std::array<std::vector<bool>*, kLists> bools_{};
    std::array<std::vector<int32_t>*, kLists> ints_{};
    std::array<std::string, kLists> errors_;
    size_t field_ = kNone;  // the list whose value is being read
    size_t count_ = 0;      // items of it met so far
    size_t at_ = 0;         // the item being read
    int depth_ = 0;         // of objects and arrays open
    bool topIsObject_ = false;
    bool expectingList_ = false;  // its key just read
    bool inList_ = false;
};

}  // namespace

std::string Encode(const Progress& progress) { return engine::json::ToJson(progress); }

std::optional<Progress> Decode(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Progress> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    Progress progress;
    ProgressReader reader(progress);
    if (!nlohmann::json::sax_parse(text, &reader)) return fail("not valid JSON");
    if (!reader.topIsObject()) return fail("not a JSON object");
    if (std::string why = reader.error(); !why.empty()) return fail(std::move(why));
    const size_t count = progress.id.size();
    bool equal = true;
    progress.VisitFields(
        [&](const char*, const auto& list) { equal = equal && list.size() == count; });
    if (!equal)
        return fail("its lists are not all as long as id (" + std::to_string(count) + " entries)");
    return progress;
}

}  // namespace progress_file
