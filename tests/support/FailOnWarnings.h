#pragma once

// Makes warnings fail the view tests. Call FailOnWarnings() first thing in init(). From then on
// any warning in init and the test function fails the test (QTest::ignoreMessage still expects
// one), and so does any QML warning (console output, a binding's type error, a value a property
// cannot take, a missing module) in every later test function, its cleanup included, where
// windows and their delegates go. Only the offscreen platform's notes on what it cannot do pass.
// GUI thread only.
void FailOnWarnings();
