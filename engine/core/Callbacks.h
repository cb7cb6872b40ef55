#pragma once
// Member-function selectors and binding helpers, in the shapes the client code is written with.
#include <functional>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

class Node;

using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncO = void (Ref::*)(Ref*);

namespace detail {

template <typename F, typename O, typename... Extra>
auto bindOpen0(F function, O object, Extra... extra) {
    return [=]() { return std::invoke(function, object, extra...); };
}
template <typename F, typename O, typename... Extra>
auto bindOpen1(F function, O object, Extra... extra) {
    return [=](auto&& a) {
        return std::invoke(function, object, std::forward<decltype(a)>(a), extra...);
    };
}
template <typename F, typename O, typename... Extra>
auto bindOpen2(F function, O object, Extra... extra) {
    return [=](auto&& a, auto&& b) {
        return std::invoke(function, object, std::forward<decltype(a)>(a),
                           std::forward<decltype(b)>(b), extra...);
    };
}

}  // namespace detail
}  // namespace engine

#define CC_SCHEDULE_SELECTOR(selector) static_cast<::engine::SEL_SCHEDULE>(&selector)
#define CC_CALLFUNC_SELECTOR(selector) static_cast<::engine::SEL_CallFunc>(&selector)
#define CC_CALLFUNCN_SELECTOR(selector) static_cast<::engine::SEL_CallFuncN>(&selector)
#define CC_CALLFUNCO_SELECTOR(selector) static_cast<::engine::SEL_CallFuncO>(&selector)

// Binds a member function to its object (and optional trailing arguments), leaving the first N
// call arguments open: CC_CALLBACK_1(Lobby::onButton, this).
#define CC_CALLBACK_0(function, ...) ::engine::detail::bindOpen0(&function, __VA_ARGS__)
#define CC_CALLBACK_1(function, ...) ::engine::detail::bindOpen1(&function, __VA_ARGS__)
#define CC_CALLBACK_2(function, ...) ::engine::detail::bindOpen2(&function, __VA_ARGS__)
