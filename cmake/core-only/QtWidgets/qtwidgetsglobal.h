// Stands first on the include path of a library that is Qt Core only: every Qt Widgets header
// includes this one, so such an include stops the build here.
#error "This library is Qt Core only: it must not include a Qt Widgets header."
