#pragma once

#include "common/qw/qwinterfaces.h"

// The program's general services that framework operations ask the registry
// for: modal views, the report window, program and user information.

inline const QUuid ReportViewServiceGuid{"{4B8742C9-1A6E-4ED4-A2A2-108DA5A8AE19}"};
inline const QUuid ProgramInfoServiceGuid{"{53235463-E0F6-4B49-B2D2-1FAAAFFAD616}"};
inline const QUuid UserInfoServiceGuid{"{6271BCB2-8B33-4491-876D-F735CB94CE9A}"};

// A window shown modally; ShowModal answers 1 when the user confirmed.
class IQwView : public IQwUnknown {
public:
    static inline const QUuid IID{"{6D7977A8-205E-11D6-8AB0-0003473B5113}"};
    virtual int ShowModal(IQwUnknown* Param) = 0;
    virtual void Close() = 0;

protected:
    ~IQwView() = default;
};

// Font styles of the report view's lines, combined by or.
enum TQwReportFontStyle : quint8 {
    rfsBold = 1,
    rfsItalic = 2,
    rfsUnderline = 4,
};

// The window that shows an operation's closing report, line by line (also
// an IQwView).
class IQwReportView : public IQwUnknown {
public:
    static inline const QUuid IID{"{4FB8B001-613E-11D8-81BA-0003473B7762}"};
    virtual void Clear() = 0;
    virtual void SetTitle(const QString& Title) = 0;
    // Colours are 0xRRGGBB. The font of plain lines. BackColor, Indent and Charset are part of the
    // call and may be ignored by a view.
    virtual void SetDefaultFont(quint32 Color, int Size, quint8 Style, quint32 BackColor,
        int Indent, const QString& FontName, int Charset)
        = 0;
    virtual void AddLine(const QString& Text) = 0;
    // Size in points; an empty line of a size makes a gap of that height.
    virtual void AddStyledLine(const QString& Text, quint32 Color, quint32 BackColor, int Indent,
        int Alignment, const QString& FontName, quint8 Style, int Size)
        = 0;

protected:
    ~IQwReportView() = default;
};

class IQwProgramInfo : public IQwUnknown {
public:
    static inline const QUuid IID{"{DCB98AE5-DA13-11D7-8259-0003473B76E2}"};
    virtual void GetProgramName(QString& Name) = 0;

protected:
    ~IQwProgramInfo() = default;
};

class IQwUserInfo : public IQwUnknown {
public:
    static inline const QUuid IID{"{DCB98AE3-DA13-11D7-8259-0003473B76E2}"};
    virtual void GetUserName(QString& Name) = 0;
    virtual void GetUserId(QString& Id) = 0;

protected:
    ~IQwUserInfo() = default;
};
