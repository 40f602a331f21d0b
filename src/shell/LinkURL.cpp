/*
 * Opens the address in nURL through the application service. At level start nURL is overwritten
 * from androidULR, so a value set there by level data does not last; an empty one is logged with
 * the object's path.
 */
#include "shell/LinkURL.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AppServices.h"

static const platform::Registration<LinkURL> linkUrlType("LinkURL", [](auto& t) {
  t.field("androidULR", &LinkURL::androidULR);
  t.field("desktopULR", &LinkURL::desktopULR);
  t.field("iosULR", &LinkURL::iosULR);
  t.field("nURL", &LinkURL::nURL);
  t.operation("OpenUrl", &LinkURL::OpenUrl);
});

void LinkURL::OpenUrl() {
  if (nURL.empty()) {
    platform::engine().log().error("LinkURL on \"" + object().path() + "\" has no address");
    return;
  }
  platform::engine().app().openUrl(nURL);
}
