#pragma once
// WebFetch: the browser's file fetch. Installs a fetcher on the application
// that asks the page's server for the address (relative to the page) and
// finishes the request when the answer arrives, on a later frame.
namespace platform {

class Application;

void InstallWebFetcher(Application& application);

}  // namespace platform
