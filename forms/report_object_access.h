// The elements of a running report as the language's object built-ins
// reach them: the report view's element methods behind the language's
// face of a view's objects.
#pragma once

class cFormObjects;
class cReportView;

// A new face over the view's methods, which the caller frees.
cFormObjects* newReportObjects(cReportView* view);
