// A front end that includes another front end.
#include "web/web_page.h"
