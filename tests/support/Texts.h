/*
 * Lets GoogleTest print a Chaine as quoted text, and lets container matchers take a PTableau as a
 * vector.
 */
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Corvane/text/Chaine.h"
#include "platform/CodePage.h"

inline void PrintTo(const Chaine& text, std::ostream* out) {
    *out << testing::PrintToString(std::string(text.View()));
}

// For testing::ElementsAre.
template <class T>
std::vector<T> Items(const PTableau<T>& table) {
    return {table.begin(), table.end()};
}
