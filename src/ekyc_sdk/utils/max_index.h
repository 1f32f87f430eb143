#pragma once

#include <vector>

namespace ekyc::sdk {

// Position of the first largest value: only a strictly greater value takes over, so a value
// that is not a number never wins. 0 for an empty list.
template <class T> int firstMaxIndex(const std::vector<T>& values) {
    int best = 0;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (values[i] > values[best]) {
            best = i;
        }
    }
    return best;
}

} // namespace ekyc::sdk
