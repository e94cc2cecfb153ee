#pragma once
// The browser's app services: a web address opens in a new tab, without access back to the
// game's page.
#include "platform/app/AppServices.h"

namespace engine {

class WebAppServices : public AppServices {
protected:
    bool Open(const std::string& url) override;
};

}  // namespace engine
