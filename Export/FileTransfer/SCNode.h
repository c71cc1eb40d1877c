#pragma once

#include <string>

// One answer to the file-send search: where the peer takes uploads
// ("http://" + address + ":" + port + path) and what it calls itself.
struct SCNode
{
    std::string address; // dotted IPv4 text
    std::string port;    // decimal digits
    std::string path;    // begins with "/"
    std::string serviceName;
    std::string hostName;
};
