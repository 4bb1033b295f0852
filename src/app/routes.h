#pragma once

// Registers the named routes ("/splash" and "/home") with MyNavigator. The
// screens add themselves here as they come, so that a static library cannot
// silently drop a registration nobody refers to.
void registerRoutes();
