// The library's application object: what the module does when it is loaded.
#pragma once

// One global instance lives in the module, built with its static objects.
class CNUVMbAPIApp {
public:
    CNUVMbAPIApp() = default;
    CNUVMbAPIApp(const CNUVMbAPIApp&) = delete;
    CNUVMbAPIApp& operator=(const CNUVMbAPIApp&) = delete;
    virtual ~CNUVMbAPIApp();

    // Run once the module's static objects are built: makes this module the one whose string
    // tables give every text of the library, whoever loaded it. True.
    virtual bool InitInstance();
};
