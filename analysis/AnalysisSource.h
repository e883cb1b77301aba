// What the analysis pane reads of the window it sits beside, so that it never includes it: the
// main window implements this.
#pragma once

#include "core/analysis/Analysis.h"

namespace analysis {

class AnalysisSource {
public:
    // The system as the window holds it, as a plain value for the worker thread.
    virtual core::Ticket analysisInput() const = 0;
    // The decimal separator the window shows figures in.
    virtual char decimalSeparator() const = 0;

protected:
    ~AnalysisSource() = default;
};

} // namespace analysis
