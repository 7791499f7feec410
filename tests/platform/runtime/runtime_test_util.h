#pragma once
// Shared by the runtime's number, date, Format and Variant tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/errors.h"
#include "platform/runtime/locale.h"

namespace runtime_test {

// The number of the runtime error the call raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vbrt::Error& e) {
        return e.number;
    }
    return 0;
}

// Runs a test once under a decimal comma and once under a decimal point;
// sep() is the separator the conversions must use.
class BothSeparators : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override {
        scoped_ = std::make_unique<vbrt::ScopedLocale>(GetParam() == ',' ? vbrt::Locale::comma()
                                                                          : vbrt::Locale::point());
    }
    void TearDown() override { scoped_.reset(); }
    // The text with every "," replaced by the locale's separator.
    static std::string S(std::string text) {
        for (char& c : text)
            if (c == ',') c = GetParam();
        return text;
    }

private:
    std::unique_ptr<vbrt::ScopedLocale> scoped_;
};

inline std::string separatorName(const ::testing::TestParamInfo<char>& info) {
    return info.param == ',' ? "Comma" : "Point";
}

}  // namespace runtime_test
