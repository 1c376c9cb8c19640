#pragma once

// The town-service command words built so far: the inn's rest and night, and the forced return to the
// first day that ends the thirty days. The other services register their words beside these.
class ServiceCommands {
 public:
  static void Install();

  static constexpr int InnRestMinutes = 8 * 60;
};
