#pragma once

// A record lists its public fields once, in declaration order, and the JSON utility (and anything
// else that needs to walk a record: the save file's field table, the report writer) visits them:
//
//     struct Level {
//         std::string slug;
//         std::vector<int> noteNumbers;
//         ZV_FIELDS(slug, noteNumbers)
//     };
#define ZV_PARENS ()
#define ZV_EXPAND(...) ZV_EXPAND4(ZV_EXPAND4(ZV_EXPAND4(ZV_EXPAND4(__VA_ARGS__))))
#define ZV_EXPAND4(...) ZV_EXPAND3(ZV_EXPAND3(ZV_EXPAND3(ZV_EXPAND3(__VA_ARGS__))))
#define ZV_EXPAND3(...) ZV_EXPAND2(ZV_EXPAND2(ZV_EXPAND2(ZV_EXPAND2(__VA_ARGS__))))
#define ZV_EXPAND2(...) ZV_EXPAND1(ZV_EXPAND1(ZV_EXPAND1(ZV_EXPAND1(__VA_ARGS__))))
#define ZV_EXPAND1(...) __VA_ARGS__
#define ZV_FOR_EACH(macro, ...) __VA_OPT__(ZV_EXPAND(ZV_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ZV_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(ZV_FOR_EACH_AGAIN ZV_PARENS(macro, __VA_ARGS__))
#define ZV_FOR_EACH_AGAIN() ZV_FOR_EACH_HELPER
#define ZV_VISIT_FIELD(f) visitor(#f, f);

#define ZV_FIELDS(...)                           \
    template <class Visitor>                     \
    void VisitFields(Visitor&& visitor) {        \
        ZV_FOR_EACH(ZV_VISIT_FIELD, __VA_ARGS__) \
    }                                            \
    template <class Visitor>                     \
    void VisitFields(Visitor&& visitor) const {  \
        ZV_FOR_EACH(ZV_VISIT_FIELD, __VA_ARGS__) \
    }

namespace engine::json {
template <class T>
concept Record = requires(T& t) {
    t.VisitFields([](const char*, auto&) {});
};
}  // namespace engine::json
