#pragma once

namespace testing_support {

// How many more GDI objects this process can still make before the system
// refuses one. Wine answers 0 to GetGuiResources, so live objects are counted
// the other way round: a leak shows as a smaller answer after the code ran.
// Wine refuses after about 65,480 live objects; making that many brushes takes
// a tenth of a second.
int CreatableGdiObjects();

}  // namespace testing_support
