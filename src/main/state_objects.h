#pragma once

namespace ekyc {

class AppScope;

// Declares the flow's state objects in the scope, outermost first.
void declareStateObjects(AppScope& scope);

// The module starts again: no call of the customer who left holds a state busy. The pages above
// the home take their calls' busy states along when they close; step one's state, read by the
// home, which stays, drops its submit here.
void lowerBusyStates(AppScope& scope);

} // namespace ekyc
