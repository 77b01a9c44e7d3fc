#pragma once

// Everything in tambor_framework is shared by the program and every plug-in. Plug-ins are
// built with hidden visibility, so the framework's classes must say they are exported.
#define TAMBOR_API __attribute__((visibility("default")))
