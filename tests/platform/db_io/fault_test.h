#pragma once
// What the tests of failing files share: the errors of a call in words, and a
// fixture that keeps the damage told and, however the test ends, disarms the
// failing layer, puts the damage notice back and lets go of what the checks
// remember.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "failing_reads.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"

namespace faulttest {

// The errors of one call on the connection: each as "native: description".
template <class Call>
std::vector<std::string> errorsOf(ado::Connection& cn, Call call) {
    return dbtest::errorsOf(cn, call, ": ");
}

inline bool startsWith(const std::string& s, const std::string& start) { return s.rfind(start, 0) == 0; }

class FaultTest : public ::testing::Test {
protected:
    FaultTest() {
        previousDamage_ =
            ado::setDamageNotice([this](const std::string&, const ado::Error& e) { damage.push_back(e.NativeError); });
    }
    ~FaultTest() override {
        failingreads::disarm();
        ado::setDamageNotice(previousDamage_);
        ado::endPageChecks();
    }

    std::vector<int32_t> damage;  // the natives of the damage told

private:
    ado::DamageNotice previousDamage_;
};

}  // namespace faulttest
