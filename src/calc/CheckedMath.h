// Overflow-checked integer arithmetic for the statistics. A count or sum that leaves
// its type would print a plausible but wrong figure, so it stops the run instead.
#pragma once

#include <concepts>

namespace checked {

// Thrown inside the statistics steps; each public step catches it and shows the
// overflow message, so it never leaves the engine.
struct Overflow
{};

template <std::integral Result, std::integral A, std::integral B> Result sum(A a, B b)
{
    Result result;
    if (__builtin_add_overflow(a, b, &result))
        throw Overflow{};
    return result;
}

template <std::integral Result, std::integral A, std::integral B> Result difference(A a, B b)
{
    Result result;
    if (__builtin_sub_overflow(a, b, &result))
        throw Overflow{};
    return result;
}

template <std::integral Result, std::integral A, std::integral B> Result product(A a, B b)
{
    Result result;
    if (__builtin_mul_overflow(a, b, &result))
        throw Overflow{};
    return result;
}

// target += value, in target's own type.
template <std::integral T, std::integral U> void add(T &target, U value)
{
    target = sum<T>(target, value);
}

// A value stored into a narrower field.
template <std::integral Result, std::integral U> Result narrow(U value)
{
    return sum<Result>(value, 0);
}

} // namespace checked
