#include "connector/context/CNUVMbAPIApp.h"

#include "Corvane/text/Chaine.h"
#include "platform/Module.h"

CNUVMbAPIApp::~CNUVMbAPIApp() = default;

bool CNUVMbAPIApp::InitInstance() {
    GetResourceModule() = platform::ThisModule();
    return true;
}
