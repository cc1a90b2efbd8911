#pragma once
// Framework start-up, run and shutdown. This is the composition root: the one place that creates
// every manager, in the fixed start-up order, and destroys them in the shutdown order.
#include <string>
#include <vector>

namespace Zem {

struct LibraryDescriptor;

// Returns false when the program must end at once (no render system, no window, driver declined).
bool initFramework(const std::string& title, const std::string& company, const std::string& mediaDir,
                   const std::string& scriptsDir, const std::string& initScript, const std::string& scriptLibDir);
void prepareRun();
void shutdownFramework();
void exitFramework();

}  // namespace Zem
