#pragma once
// Node classes and a window for the graph tests: nodes that copy, fail, make
// an image, take a pair or run until aborted, registered in the factory under
// type ids for the length of a test, and a window that records the run
// messages it is sent.

#include "engine/GraphMaster.h"
#include "engine/NodeTypes.h"
#include "platform/windowing/Windowing.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>

namespace graphtest {

using namespace torvane;

// Type ids the tests take over; none of them is needed as itself here.
enum TestType { kCopy = 2, kFail = 3, kSource = 5, kPair = 10, kLong = 12, kScaleIf = 94 };

inline void FillImage(CQuickBitmap& image, int width, int height, BYTE seed)
{
    image.Create(width, height);
    BYTE* bits = image.GetBits();
    for (size_t i = 0; i < static_cast<size_t>(width) * height * 4; ++i)
        bits[i] = static_cast<BYTE>(seed + i * 7);
}

inline bool SamePixels(const CQuickBitmap& a, const CQuickBitmap& b)
{
    return a.IsValid() && b.IsValid() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::equal(a.GetBits(), a.GetBits() + size_t(a.GetWidth()) * a.GetHeight() * 4, b.GetBits());
}

// Copies its input, or makes a square of its own size; counts its calls.
class CCopyNode : public CGraphNode {
public:
    int Process(const CQuickBitmap* in) override
    {
        ++processed;
        if (!in || !in->IsValid())
            return 0;
        if (resizeTo > 0)
            FillImage(m_output, resizeTo, resizeTo, 50);
        else
            m_output.CopyFrom(*in);
        return 1;
    }
    int QuickProcess(const CQuickBitmap* in) override
    {
        ++quick;
        return CCopyNode::Process(in);
    }
    void OnBypassed() override
    {
        ++bypassed;
        CGraphNode::OnBypassed();
    }
    int resizeTo = 0;
    int processed = 0;
    int quick = 0;
    int bypassed = 0;
};

class CFailNode : public CGraphNode {
public:
    int Process(const CQuickBitmap*) override
    {
        ++processed;
        return 0;
    }
    int processed = 0;
};

// No inputs: makes an image of its own size.
class CSourceNode : public CGraphNode {
public:
    CSourceNode() { SetNumInputs(0); }
    int Process(const CQuickBitmap*) override
    {
        FillImage(m_output, width, height, 40);
        return 1;
    }
    int width = 8;
    int height = 6;
};

// Two inputs: keeps the sizes it was given and outputs the first.
class CPairNode : public CGraphNode {
public:
    CPairNode() { SetNumInputs(2); }
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override
    {
        sizes.push_back({a->GetWidth(), a->GetHeight(), b->GetWidth(), b->GetHeight()});
        m_output.CopyFrom(*a);
        return 1;
    }
    struct Sizes {
        int aw, ah, bw, bh;
    };
    std::vector<Sizes> sizes;
};

// Runs until aborted (at most ten seconds), then fails.
class CLongNode : public CGraphNode {
public:
    void Abort() override { aborted = true; }
    int Process(const CQuickBitmap*) override
    {
        started = true;
        const auto start = std::chrono::steady_clock::now();
        while (!aborted && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }
    std::atomic<bool> aborted{false};
    std::atomic<bool> started{false};
};

// Parameters as the preview scale reads them: 1 side, 2 limit, 5 correlate.
class CScaleIfNode : public CCopyNode {
public:
    CScaleIfNode()
    {
        AddParameter(u"Scale", 0, 0, 1, 0, 0);
        AddParameter(u"Larger Size|Smaller Size", 0, 0, 1, 3, 0);
        AddParameter(u"Is Bigger than", 1080, 0, 20000, 0, 0);
        AddParameter(u"a", 0, 0, 1, 0, 0);
        AddParameter(u"b", 0, 0, 1, 0, 0);
        AddParameter(u"Correlate Effects in Preview", 1, 0, 1, 1, 0);
    }
};

// Puts the test classes into the factory for the length of a test.
class CTestTypes {
public:
    CTestTypes()
    {
        Put(kCopy, &MakeNode<CCopyNode>);
        Put(kFail, &MakeNode<CFailNode>);
        Put(kSource, &MakeNode<CSourceNode>);
        Put(kPair, &MakeNode<CPairNode>);
        Put(kLong, &MakeNode<CLongNode>);
        Put(kScaleIf, &MakeNode<CScaleIfNode>);
    }
    ~CTestTypes()
    {
        for (auto& [type, maker] : m_saved)
            ReplaceNodeMaker(type, maker);
    }

private:
    void Put(int type, NodeMaker maker) { m_saved.emplace_back(type, ReplaceNodeMaker(type, maker)); }
    std::vector<std::pair<int, NodeMaker>> m_saved;
};

// What a run sends: progress (percent, node id), done, aborted.
struct Message {
    enum Kind { Progress, Done, Aborted } kind;
    int percent;
    int nodeId;
    bool operator==(const Message& o) const { return kind == o.kind && percent == o.percent && nodeId == o.nodeId; }
};

class CRecordingWnd : public CWnd {
public:
    CRecordingWnd() { CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    std::vector<Message> messages;
    std::vector<std::thread::id> threads;
    // Called for each progress message, before it is recorded.
    std::function<void(int percent, int id)> onProgress;
    bool Ended() const
    {
        return !messages.empty() && messages.back().kind != Message::Progress;
    }
    // Serves messages until the run has ended or the time is up.
    bool WaitForEnd(int milliseconds)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!Ended() && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(milliseconds))
            VsWaitForMessage(20);
        return Ended();
    }

protected:
    afx_msg LRESULT OnProgress(WPARAM percent, LPARAM id)
    {
        if (onProgress)
            onProgress(static_cast<int>(percent), static_cast<int>(id));
        Record({Message::Progress, static_cast<int>(percent), static_cast<int>(id)});
        return 0;
    }
    afx_msg void OnDone() { Record({Message::Done, 0, 0}); }
    afx_msg void OnAborted() { Record({Message::Aborted, 0, 0}); }
    void Record(const Message& m)
    {
        messages.push_back(m);
        threads.push_back(std::this_thread::get_id());
    }
    DECLARE_MESSAGE_MAP()
};

// A master whose main image is a width × height picture.
inline void SetMain(CGraphMaster& master, int width, int height, BYTE seed = 1)
{
    CQuickBitmap image;
    FillImage(image, width, height, seed);
    master.SetMainInput(image.GetBits(), width, height);
}

// main → nodes of the given types in a chain → Output, in list order.
inline std::vector<int> Chain(CGraphMaster& master, std::initializer_list<int> types)
{
    std::vector<int> ids;
    int previous = master.m_mainImageId;
    for (int type : types) {
        const int id = master.AddNode(type, 0, 0, nullptr);
        master.Connect(previous, id, 1);
        ids.push_back(id);
        previous = id;
    }
    master.Connect(previous, master.m_outputId, 1);
    return ids;
}

template <class Node>
Node* NodeAs(CGraphMaster& master, int id)
{
    return dynamic_cast<Node*>(master.FindNode(id));
}

} // namespace graphtest
