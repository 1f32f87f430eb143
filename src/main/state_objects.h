#pragma once

namespace ekyc {

class AppScope;

// Declares the flow's state objects in the scope, outermost first.
void declareStateObjects(AppScope& scope);

} // namespace ekyc
