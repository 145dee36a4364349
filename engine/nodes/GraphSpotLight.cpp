/*
 * Shades each pixel with an ambient part plus the contribution of every light that reaches it. The
 * lights in m_lights are the lasting state, and the parameters are a window onto the selected one.
 * Adding, removing or loading lights therefore rebuilds the selector first and then loads the
 * selected light into the parameters. Process goes the other way: it stores the parameters in the
 * selected light, prepares all lights for the current view, and only then runs the pixel loop.
 */
#include "engine/nodes/GraphSpotLight.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/RecordCount.h"
#include "engine/nodes/NodeInputs.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace torvane {

namespace {

// The spot light's angle, cone and focus show only while one is selected.
constexpr int kSpotParams[] = {CGraphSpotLight::kAngle, CGraphSpotLight::kConeAngle, CGraphSpotLight::kFocus};

CLight NewLight(int kind)
{
    CLight light;
    light.m_kind = kind;
    return light;
}

} // namespace

CGraphSpotLight::CGraphSpotLight()
{
    ApplyNodeRow(*this, kTypeId);
    m_keywords = u"spot point spotlight";
    m_description = u"Add Multiple Lights to the image";
    // The order of these calls has to match the Param enum, which addresses the parameters by
    // index.
    AddParameter(u"Material", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Ambient Light", 50, 0, 100, kParamSlider, 10);
    AddParameter(u"Diffuse Reflectivity", 80, 0, 200, kParamSlider, 10);
    AddParameter(u"Specular Reflectivity", 150, 0, 200, kParamSlider, 10);
    AddParameter(u"Lights", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"1. Point Light", 0, 0, 0, kParamSelector, 10);
    AddParameter(u"Add Point L.|Add Spot L.", 0, 0, 2, kParamButton, 0);
    AddParameter(u"Remove Selected Light*", 0, 0, 1, kParamButton, 0);
    AddParameter(u"Position X", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Position Y", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Light Source Size", 10, 1, 100, kParamLogSlider, 0);
    AddParameter(u"Angle", 90, 0, 360, kParamSlider, 10);
    AddParameter(u"Cone Angle", 50, 0, 90, kParamSlider, 10);
    AddParameter(u"Focus", 20, 0, 100, kParamSlider, 10);
    AddParameter(u"Light Intensity", 100, 0, 100, kParamSlider, 0);
    AddParameter(u"Light Color", 0xFFFFFF, 0, 16777215, kParamColor, 16777215);
    // The first light is a point light, so these start hidden; LoadSelectedIntoParams turns them
    // into sliders for a spot light.
    for (int i : kSpotParams)
        m_params.SetType(i, kParamPlaceholder);
}

void CGraphSpotLight::OnCreate()
{
    // The constructor's selector text and its range 0..0 already describe one point light, so the
    // list needs no rebuild. Storing the parameters gives the light the declared defaults, such as
    // position 0.5, 0.5.
    m_lights.push_back(NewLight(CLight::KindPoint));
    StoreParamsInSelected();
}

// Points into the vector, so the result must not be kept across adding or removing a light. Null
// when the list is empty.
CLight* CGraphSpotLight::Selected()
{
    const int index = ListIndex(*this, kLightList);
    return index >= 0 && index < static_cast<int>(m_lights.size()) ? &m_lights[static_cast<size_t>(index)] : nullptr;
}

void CGraphSpotLight::StoreParamsInSelected()
{
    CLight* light = Selected();
    if (!light)
        return;
    // Damaged stored values go in as their nearest in-range value.
    const auto value = [this](int index) { return GetClampedParam(*this, index); };
    // Percentages become fractions and degrees become radians: a size of 10 is stored as 0.1, an
    // angle of 90 as about 1.571.
    light->m_height = static_cast<float>(value(kSourceSize) / 100);
    light->m_intensity = static_cast<float>(value(kIntensity) / 100);
    light->m_color = static_cast<int>(ColourParam(*this, kColour));
    light->m_positionX = static_cast<float>(value(kPositionX) / 100);
    light->m_positionY = static_cast<float>(value(kPositionY) / 100);
    // These three are stored for point lights too, though the pixel loop applies a cone only to
    // spot lights.
    light->m_azimuth = static_cast<float>(value(kAngle) * kPi / 180);
    light->m_coneAngle = static_cast<float>(value(kConeAngle) * kPi / 180);
    light->m_falloff = static_cast<float>(value(kFocus) / 100);
}

void CGraphSpotLight::LoadSelectedIntoParams()
{
    CLight* light = Selected();
    if (!light)
        return;
    // In single precision, as the light holds them: a size of 0.1 shows as 10, not 10.0000001.
    SetParamValue(kSourceSize, light->m_height * 100.0f);
    SetParamValue(kIntensity, light->m_intensity * 100.0f);
    SetParamValue(kColour, light->m_color);
    SetParamValue(kPositionX, light->m_positionX * 100.0f);
    SetParamValue(kPositionY, light->m_positionY * 100.0f);
    const bool spot = light->m_kind == CLight::KindSpot;
    for (int i : kSpotParams)
        m_params.SetType(i, spot ? kParamSlider : kParamPlaceholder);
    if (spot) {
        SetParamValue(kAngle, light->m_azimuth * 180.0f / static_cast<float>(kPi));
        SetParamValue(kConeAngle, light->m_coneAngle * 180.0f / static_cast<float>(kPi));
        SetParamValue(kFocus, light->m_falloff * 100.0f);
    }
}

// Builds a text such as "1. Point Light|2. Spot Light". The numbers are list positions, so
// removing a light renumbers those after it.
void CGraphSpotLight::RebuildLightList()
{
    std::u16string items;
    for (size_t i = 0; i < m_lights.size(); ++i) {
        if (i > 0)
            items += u"|";
        const int n = static_cast<int>(i) + 1;
        CString item;
        if (m_lights[i].m_kind == CLight::KindPoint)
            item.Format(u"%d. Point Light", n);
        else if (m_lights[i].m_kind == CLight::KindSpot)
            item.Format(u"%d. Spot Light", n);
        else
            item.Format(u"Light %d", n);
        items += item.GetString();
    }
    m_params.SetText(kLightList, CString(items.c_str()));
    // An empty list keeps the range 0..0, so the selection stays at 0.
    const int last = std::max(static_cast<int>(m_lights.size()) - 1, 0);
    m_params.SetRange(kLightList, 0, last);
    // With the last of three lights selected and removed, index 2 becomes 1.
    SetParamValue(kLightList, std::clamp(ListIndex(*this, kLightList), 0, last));
}

int CGraphSpotLight::OnButton(int index, int value)
{
    if (index == kAddLight && (value == 1 || value == 2)) {
        m_lights.push_back(NewLight(value == 1 ? CLight::KindPoint : CLight::KindSpot));
        RebuildLightList();
        // Selects the new light, which the rebuild could not do because it keeps the old
        // selection.
        SetParamValue(kLightList, static_cast<double>(m_lights.size() - 1));
    } else if (index == kRemoveLight) {
        // The index stays put after a removal, so the light that followed becomes the selected
        // one.
        const int selected = ListIndex(*this, kLightList);
        if (selected >= 0 && selected < static_cast<int>(m_lights.size()))
            m_lights.erase(m_lights.begin() + selected);
        RebuildLightList();
    } else {
        return 0;
    }
    // Without this the panel would still hold the previous light's values, and the next store
    // would write them into the newly selected light.
    LoadSelectedIntoParams();
    return 1;
}

int CGraphSpotLight::OnParamChanged(int index)
{
    if (index == kLightList)
        LoadSelectedIntoParams();
    else
        StoreParamsInSelected();
    return 0;
}

int CGraphSpotLight::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    m_material = PhongMaterial::FromParams(*this, kAmbient, kDiffuse, kSpecular);
    StoreParamsInSelected();
    const int W = in->GetWidth(), H = in->GetHeight();
    // Has to finish before the loop, which only reads the lights.
    for (CLight& light : m_lights)
        light.Prepare(m_view.fullWidth, m_view.fullHeight, static_cast<float>(m_view.left),
                      static_cast<float>(m_view.top), static_cast<float>(m_view.right),
                      static_cast<float>(m_view.bottom), W, H, static_cast<float>(m_view.scale));
    const CVector3f normal(0, 0, 1);
    // High above the bitmap's centre, so the view direction hardly varies: 500 pixels off centre
    // it leans about 3 degrees.
    const CVector3f eye(W / 2.0f, H / 2.0f, 10000.0f);
    const BYTE* source = in->GetBits();
    BYTE* out = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 16 * (m_lights.size() + 1), [&](int y) {
        for (int x = 0; x < W; ++x) {
            const size_t at = (static_cast<size_t>(y) * W + x) * 4;
            const float px = static_cast<float>(x), py = static_cast<float>(y);
            const CVector3f c = SurfaceColour(source + at);
            const CVector3f V = ToEye(eye, px, py);
            // Added once, however many lights there are; with an empty list it is the whole
            // result.
            CVector3f shaded(m_material.ambient * c.x, m_material.ambient * c.y, m_material.ambient * c.z);
            for (const CLight& light : m_lights) {
                // A directional light's position serves as the direction itself, the same for all
                // pixels; other kinds point from the pixel to the light.
                CVector3f L = light.m_kind == CLight::KindDirectional
                                  ? light.m_position
                                  : CVector3f(light.m_position.x - px, light.m_position.y - py, light.m_position.z);
                L.Normalize();
                float cone = 1.0f;
                if (light.m_kind == CLight::KindSpot) {
                    const float K = light.m_direction.Dot(L);
                    // Outside the cone the light adds nothing. Written as a negation so that a NaN
                    // is skipped as well.
                    if (!(K >= light.m_coneCosine))
                        continue;
                    const float q = light.m_coneCosine / K;
                    // With unit vectors, q rises from the cone cosine on the axis to 1 at the rim,
                    // where the second factor reaches 0 and gives a soft edge. For a cosine of 0.5
                    // and a falloff of 0.2, the axis gets 0.25 × 0.996, about 0.249.
                    cone = std::pow(q, 10 * light.m_falloff) * (1 - std::pow(q, 8.0f));
                }
                AddPhongLight(shaded, m_material, c, normal, L, V, light.m_colorVector, cone);
            }
            StoreShaded(shaded, out + at);
        }
    });
    return 1;
}

void CGraphSpotLight::SerializeExtra(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_lights.size());
        for (CLight& light : m_lights)
            light.Serialize(ar);
        return;
    }
    const int count = ReadRecordCount(ar, kLightRecordBytes);
    // With an equal count the existing lights are read over in place.
    if (count != static_cast<int>(m_lights.size()))
        m_lights.assign(static_cast<size_t>(count), CLight());
    for (CLight& light : m_lights)
        light.Serialize(ar);
    // The rebuild clamps the selection to the loaded lights, so it has to come before the selected
    // one is shown.
    RebuildLightList();
    LoadSelectedIntoParams();
}

// The light list's range follows the lights, which load after the parameters.
void CGraphSpotLight::WidenDeclaredRange(int index, double* min, double* max) const
{
    // The selector is declared with the range 0..0, so a stored selection of 2 would lie outside
    // it. The wide range admits it until RebuildLightList clamps it to the real list.
    if (index == kLightList) {
        *min = 0;
        *max = std::max(*max, static_cast<double>(INT_MAX));
    }
}

} // namespace torvane
