#pragma once

#include "utils/AccountRules.h"

#include <QString>

// The checks an account typed into a form or read from a link must pass before it is taken, so
// that its codes can be computed: a name, and the values AccountRules asks for. The answers are
// texts for the user, in the current language. Stateless; UI thread.
namespace AccountFieldRules {

// The text of the first rule the values break, null when they pass.
QString BrokenValueRule(const AccountRules::Values& values);

// A blank name first, then BrokenValueRule.
QString FirstBrokenRule(const QString& name, const AccountRules::Values& values);

} // namespace AccountFieldRules
