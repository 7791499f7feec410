#pragma once
// What a test leaves open is closed when the test ends, passed or failed, so
// that one failing test shows as one failure: a form a failed test left shown
// (a modal form whose script ran out, say) would otherwise refuse the next
// test's modal show ("El formulario ya se muestra…"), and a window left with
// its events pending would run them in the next test, against what the failed
// test's fixture already freed.
//
// After each test (and after its fixture's destructor): every window still
// shown is closed as the operator closes it (a form unloaded through its own
// events, a box dismissed), any question those events ask gets its escape
// answer, a form whose Unload refuses is hidden, and the answerer in place
// when the test began is put back. The test mains install it once.
#include <gtest/gtest.h>

namespace ui {
class Answerer;
}

namespace testsupport {

class CierraLoAbierto : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& prueba) override;
    void OnTestEnd(const ::testing::TestInfo& prueba) override;

    // Closes every window shown now, as above; the number closed.
    static int cierraVentanas();

private:
    ui::Answerer* inicial_ = nullptr;  // nullptr: the desktop's
};

}  // namespace testsupport
