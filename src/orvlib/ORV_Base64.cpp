#include "orvlib/ORV_Base64.h"

#include "orvlib/ORV_Function.h"

std::string base64_encode(const unsigned char* data, unsigned int length) {
    return ORV_Function::base64encode(data, length);
}

std::string base64_decode(const std::string& text) { return ORV_Function::base64decode(text); }
