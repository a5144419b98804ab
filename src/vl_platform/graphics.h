#pragma once

namespace vl {

// Whether the machine has a graphics card that programs can use. Loads no driver.
bool hasGraphicsCard();

// Web views draw through an OpenGL context shared with the window, which Qt would create with the
// application object and so load the OpenGL driver (without a graphics card, its emulation on the
// processor, with a thread per core) into every run. Called before the application object is
// made, this puts an empty context in its place.
void deferSharedOpenGl();

// Creates the context that `deferSharedOpenGl` put in place, if it is still empty. For the UI
// thread, before the first web view.
void createSharedOpenGl();

}  // namespace vl
