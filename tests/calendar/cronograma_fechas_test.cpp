// The calendar's steps: units, month ends, the start time, any year.
#include <gtest/gtest.h>

#include "calendar/cronograma_fechas.h"

namespace {

using vbrt::makeDate;

// One case: the frequency letter, how many units to step, the start date and the date the step
// must give.
struct Paso {
    const char* frecuencia;
    long cada;
    vbrt::DateTime desde, esperado;
};

TEST(CalendarioFechas, EachUnitStepsByTheCalendar) {
    // Month and year steps that land past the end of a month fall back to its last day: 31 January
    // plus one month gives 29 February in 2012 and 28 February in 2013. A lower-case letter steps
    // as its capital does, and 28 February plus one month gives 28 March, so the step counts from
    // the given day.
    const Paso casos[] = {
        {"D", 1, makeDate(2012, 2, 28), makeDate(2012, 2, 29)},
        {"d", 3, makeDate(2012, 12, 30), makeDate(2013, 1, 2)},
        {"S", 2, makeDate(2015, 3, 1), makeDate(2015, 3, 15)},
        {"s", 1, makeDate(2015, 12, 28), makeDate(2016, 1, 4)},
        {"M", 1, makeDate(2012, 1, 31), makeDate(2012, 2, 29)},  // leap year
        {"M", 1, makeDate(2013, 1, 31), makeDate(2013, 2, 28)},
        {"m", 1, makeDate(2013, 2, 28), makeDate(2013, 3, 28)},
        {"M", 3, makeDate(2013, 11, 30), makeDate(2014, 2, 28)},
        {"A", 1, makeDate(2012, 2, 29), makeDate(2013, 2, 28)},
        {"a", 2, makeDate(2020, 6, 1), makeDate(2022, 6, 1)},
        // Years past any two-digit window stay as they are.
        {"A", 1, makeDate(2085, 5, 10), makeDate(2086, 5, 10)},
        {"M", 1, makeDate(2199, 12, 15), makeDate(2200, 1, 15)},
    };
    for (const Paso& c : casos)
        EXPECT_EQ(calendario::siguienteFecha(c.frecuencia, c.cada, c.desde), c.esperado)
            << c.frecuencia << " " << c.cada << " from " << c.desde;
}

TEST(CalendarioFechas, AnyOtherLetterGivesTheZeroDateBeforeTheFloor) {
    // An empty text, a blank, a doubled letter and unknown letters all count as other letters.
    for (const char* f : {"x", "", "MM", "H", " "}) {
        const vbrt::DateTime d = calendario::siguienteFecha(f, 1, makeDate(2020, 1, 1));
        EXPECT_EQ(d, vbrt::DateTime{}) << "'" << f << "'";
        // The zero date compares no later than the floor, so callers can treat it as below the
        // floor.
        EXPECT_LE(d, calendario::fechaMinima());
    }
    EXPECT_EQ(calendario::fechaMinima(), makeDate(2009, 12, 31));
}

TEST(CalendarioFechas, TheStartTimeKeepsHoursAndMinutes) {
    // The date comes from the first argument and the hour and minute from the second; its seconds
    // are dropped, so 10:30:45 gives 10:30.
    EXPECT_EQ(calendario::conHora(makeDate(2012, 2, 29, 23, 59, 59), makeDate(2012, 1, 31, 10, 30, 45)),
              makeDate(2012, 2, 29, 10, 30));
    // A midnight start time leaves the date at 00:00.
    EXPECT_EQ(calendario::conHora(makeDate(2090, 7, 1), makeDate(2012, 1, 31, 0, 0)), makeDate(2090, 7, 1));
    EXPECT_EQ(calendario::conHora(makeDate(2090, 7, 1), makeDate(2012, 1, 31, 23, 5)), makeDate(2090, 7, 1, 23, 5));
}

}  // namespace
