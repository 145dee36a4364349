// libFuzzer target for the bank texts of Recall Parameters, which travel in
// effect files: the input, as UTF-8, is bank 1 of a node linked to a node
// with a parameter of every kind that has a token; recalling it must end
// without harm whatever the text holds. Run as fuzz/KitReadersFuzz.cpp
// describes, with the target fuzz_RecallBankFuzz.

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/nodes/GraphRecall.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessageBoxes();
    static CGraphMaster* master = nullptr;
    static CGraphRecall* recall = nullptr;
    if (!master) {
        master = new CGraphMaster;
        CGraphNode* target = master->FindNode(master->m_mainImageId);
        for (int kind : {kParamSlider, kParamOnOff, kParamColor, kParamTwoValueSlider, kParamEdit, kParamFile,
                         kParamLabel, kParamSectionSwitch, kParamInteger, kParamPadB})
            target->AddParameter(u"p", 0, 0, 1, kind, 0);
        recall = dynamic_cast<CGraphRecall*>(master->FindNode(master->AddNode(CGraphRecall::kTypeId, 0, 0, nullptr)));
        recall->SetInputId(master->m_mainImageId, 1);
    }
    const CString bank = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    recall->GetParams().SetText(CGraphRecall::kFirstBankParam, bank);
    recall->OnButton(CGraphRecall::kRecallRow1, 1);
    recall->OnButton(CGraphRecall::kStoreRow1, 2);
    recall->OnButton(CGraphRecall::kRecallRow1, 2);
    return 0;
}
