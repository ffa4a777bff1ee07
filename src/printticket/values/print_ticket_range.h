/*
 * Holds a number with its default, bounds, step and precision, and keeps the number and the
 * default inside the bounds that are in force. The setters for these two go through ConformValue,
 * which obeys a bound only while its minInit or maxInit flag is set. Callers therefore set the
 * bounds first, or call ValidateCurrentValue afterwards to pull both values in. Serialize and
 * Deserialize carry the whole state, flags included, through a PropertyBag.
 */
#pragma once

#include "printticket/values/property_bag.h"

#include <algorithm>
#include <type_traits>

namespace Corvane::PrintTicketLib {

// An int or a double that lives in a range. Each bound is enforced only once it has been set, and setting it moves
// neither the current nor the default value: ValidateCurrentValue does.
template <typename T>
class PrintTicketRange_Base {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double>);

public:
    void InitializeRange_Base() { *this = PrintTicketRange_Base(); }

    T GetCurrentValue() const { return currentValue; }
    T GetDefaultValue() const { return defaultValue; }
    T GetMinimumValue() const { return minimumValue; }
    T GetMaximumValue() const { return maximumValue; }
    T GetStepValue() const { return stepValue; }
    int GetPrecision() const { return precision; }

    void SetMinimumValue(T value) {
        minimumValue = value;
        minInit = true;
    }

    void SetMaximumValue(T value) {
        maximumValue = value;
        maxInit = true;
    }

    void SetDefaultValue(T value) { defaultValue = ConformValue(value); }
    void SetCurrentValue(T value) { currentValue = ConformValue(value); }
    void SetStepValue(T value) { stepValue = value; }
    void SetPrecision(int decimals) { precision = decimals; }
    // Copies without conforming: with a default of 80 and a maximum of 50 set after it, the
    // current value becomes 80 until ValidateCurrentValue makes it 50.
    void ResetToDefault() { currentValue = defaultValue; }

    // The absolute value, at most 100.
    static int BoundPercentage(int value) {
        // Clamping comes before the negation, because negating the smallest int would overflow:
        // -250 becomes -100 and then 100.
        const int bounded = std::clamp(value, -100, 100);
        return bounded < 0 ? -bounded : bounded;
    }

    // True when the current or the default value had to move.
    bool ValidateCurrentValue() {
        // Asked before the values move. When the bounds cross, say minimum 10 and maximum 5, both
        // values end at 5, still below the minimum, so each further call returns true again.
        const bool changed = IsOutOfBounds(currentValue) || IsOutOfBounds(defaultValue);
        currentValue = ConformValue(currentValue);
        defaultValue = ConformValue(defaultValue);
        return changed;
    }

    PropertyBag Serialize() const {
        PropertyBag bag;
        bag.Set(L"MinValue", minimumValue);
        bag.Set(L"MaxValue", maximumValue);
        bag.Set(L"DefaultValue", defaultValue);
        bag.Set(L"CurrentValue", currentValue);
        bag.Set(L"Precision", precision);
        bag.Set(L"StepValue", stepValue);
        bag.Set(L"MinInit", minInit);
        bag.Set(L"MaxInit", maxInit);
        return bag;
    }

    void Deserialize(const PropertyBag& bag) {
        // The fields are written directly, since the setters would raise the flags and conform
        // values to bounds that are only half restored.
        minimumValue = ReadNumber(bag, L"MinValue");
        maximumValue = ReadNumber(bag, L"MaxValue");
        defaultValue = ReadNumber(bag, L"DefaultValue");
        currentValue = ReadNumber(bag, L"CurrentValue");
        stepValue = ReadNumber(bag, L"StepValue");
        precision = bag.GetInt(L"Precision");
        minInit = bag.GetBool(L"MinInit");
        maxInit = bag.GetBool(L"MaxInit");
    }

protected:
    // The maximum wins when the bounds cross.
    T ConformValue(T value) const {
        if (minInit)
            value = std::max(value, minimumValue);
        return maxInit ? std::min(value, maximumValue) : value;
    }

    T currentValue = 0;
    T minimumValue = -100;
    T maximumValue = 100;
    T defaultValue = 0;
    // For an int, 0.01 would be cut to 0, a step that moves nothing.
    T stepValue = static_cast<T>(std::is_integral_v<T> ? 1 : 0.01);
    int precision = 2;
    bool maxInit = false;
    bool minInit = false;

private:
    bool IsOutOfBounds(T value) const { return (minInit && value < minimumValue) || (maxInit && value > maximumValue); }

    static T ReadNumber(const PropertyBag& bag, const XmlString& key) {
        if constexpr (std::is_integral_v<T>)
            return bag.GetInt(key);
        else
            return bag.GetDouble(key);
    }
};

}  // namespace Corvane::PrintTicketLib
