#pragma once
// The run-time error number a statement raises; 0 when it raises none.
#include <functional>

#include "platform/runtime/errors.h"

namespace uitest {

inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vbrt::Error& e) {
        return e.number;
    }
    return 0;
}

}  // namespace uitest
