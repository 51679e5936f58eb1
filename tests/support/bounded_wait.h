// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waits for an event with a bound, and when it is not met fails at once with the line
// that waited. Qt's QTRY_VERIFY_WITH_TIMEOUT and QTRY_COMPARE_WITH_TIMEOUT, on a
// timeout, wait twice as long again only to say whether the bound was too short, so a
// failing wait of theirs lasts three times its bound and a few of them run into the
// test's time limit before any line is named.

#include <QtTest>

// Fails unless `expr` holds within `ms` milliseconds (the event loop runs meanwhile).
#define BOUNDED_VERIFY(expr, ms)                                                                                 \
    do {                                                                                                         \
        if (!QTest::qWaitFor([&]() { return bool(expr); }, ms))                                                  \
            QFAIL("not met within " #ms ": " #expr);                                                             \
    } while (false)

// Fails unless `actual` equals `expected` within `ms` milliseconds; then compares
// them, so that a failure shows both values.
#define BOUNDED_COMPARE(actual, expected, ms)                                                                    \
    do {                                                                                                         \
        (void)QTest::qWaitFor([&]() { return bool((actual) == (expected)); }, ms);                               \
        QCOMPARE(actual, expected);                                                                              \
    } while (false)
