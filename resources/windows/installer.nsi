; SPDX-FileCopyrightText: 2026 The Morvasti developers
; SPDX-License-Identifier: MIT
;
; The Windows installer of the reader, in Simplified Chinese. scripts/build/make-installer.sh makes it
; with makensis from the deployed folder, passing:
;   VERSION    the version text (1.0.20130402)        FILEVERSION  its four-number form
;   PUBLISHER  the uninstall entry's publisher         ICON         resources/windows/app.ico
;   LICENCE    the licence page's text                 LISTS        the folder of install.nsh
;   OUTFILE    the setup program to write                           and uninstall.nsh
;   SIDE       the welcome and finish pages' picture (scripts/content/make-installer-picture.sh)
; install.nsh puts exactly the deployed folder's files in place; uninstall.nsh deletes exactly
; those. An installation in place, per user or for all users, is taken out first; its desktop
; shortcut is kept as the default choice. Per user by default (%LOCALAPPDATA%\Programs\Morvasti, no administrator); for all users
; (Program Files) when started elevated or with /ALLUSERS; /CURRENTUSER keeps an elevated start
; per user; /DESKTOP adds the desktop shortcut in a silent install (/S).

; A 64-bit setup program for the 64-bit program (it runs where the program runs).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define NAME "中医Morvasti"
!define EXE "Morvasti.exe"
!define UNINSTALLER "uninstall.exe"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvasti"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${FILEVERSION}"
VIFileVersion "${FILEVERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "${NAME}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "${NAME} 安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${NAME}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Var AllUsers

Section "${NAME}" SecProgram
    SectionIn RO
    Call RemovePrevious
    !include "${LISTS}/install.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

    WriteRegStr SHCTX "${KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${KEY}" "EstimatedSize" $0
SectionEnd

Section /o "桌面快捷方式" SecDesktop
    CreateShortcut "$DESKTOP\${NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "阅读器本身，以及开始菜单中的快捷方式。"
    !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "在桌面上放一个快捷方式。"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Every installation already in place (the same or another version, in this folder or another,
; per user or for all users) is taken out by its own uninstaller first, so that this one replaces
; it: one Start-menu entry and one uninstall entry stay. One for all users needs administrator
; rights to go; without them it stays (.onInit has said so).
Function RemovePrevious
    ReadRegStr $R0 HKCU "${KEY}" "InstallLocation"
    Call RemoveInstallation
    UserInfo::GetAccountType
    Pop $R1
    ${If} $R1 == "Admin"
        ReadRegStr $R0 HKLM "${KEY}" "InstallLocation"
        Call RemoveInstallation
    ${EndIf}
FunctionEnd

; The installation in folder $R0, if one is there.
Function RemoveInstallation
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
        ExecWait '"$R0\${UNINSTALLER}" /S _?=$R0'
        Delete "$R0\${UNINSTALLER}"
        RMDir "$R0"
    ${EndIf}
FunctionEnd

; The earlier installation's choices are this one's defaults: its desktop shortcut, where it has
; one (on the reader's desktop or, for all users, the common one).
Function KeepEarlierChoices
    ReadRegStr $R0 HKCU "${KEY}" "InstallLocation"
    SetShellVarContext current
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$DESKTOP\${NAME}.lnk"
        SectionSetFlags ${SecDesktop} ${SF_SELECTED}
    ${EndIf}
    ReadRegStr $R0 HKLM "${KEY}" "InstallLocation"
    SetShellVarContext all
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$DESKTOP\${NAME}.lnk"
        SectionSetFlags ${SecDesktop} ${SF_SELECTED}
    ${EndIf}
FunctionEnd

Function .onInit
    SetRegView 64
    ${GetParameters} $R0
    UserInfo::GetAccountType
    Pop $R1
    StrCpy $AllUsers 0
    ${If} $R1 == "Admin"
        StrCpy $AllUsers 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CURRENTUSER" $R2
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/ALLUSERS" $R2
    ${IfNot} ${Errors}
        ${If} $R1 != "Admin"
            MessageBox MB_ICONSTOP "为所有用户安装需要管理员权限。请以管理员身份运行安装程序。" /SD IDOK
            SetErrorLevel 740
            Quit
        ${EndIf}
        StrCpy $AllUsers 1
    ${EndIf}
    Push $R0
    Call KeepEarlierChoices
    Pop $R0
    ClearErrors
    ${GetOptions} $R0 "/DESKTOP" $R2
    ${IfNot} ${Errors}
        SectionSetFlags ${SecDesktop} ${SF_SELECTED}
    ${EndIf}
    ; Per user without administrator rights, over one for all users: that one cannot be taken
    ; out, and both would stay.
    ReadRegStr $R3 HKLM "${KEY}" "InstallLocation"
    ${If} $AllUsers == 0
    ${AndIf} $R1 != "Admin"
    ${AndIf} $R3 != ""
        MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "这台电脑上已经为所有用户安装了${NAME}（$R3）。没有管理员权限，安装程序不能先卸载它：继续，则为你另装一份，两份并存；取消，然后以管理员身份运行安装程序，则替换那一份。" /SD IDOK IDOK beside
        SetErrorLevel 1223
        Quit
    beside:
    ${EndIf}

    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
    ; /D= sets the folder before this runs; otherwise the folder of an installation in place,
    ; else the default of the mode.
    ${If} $INSTDIR == ""
        ReadRegStr $INSTDIR SHCTX "${KEY}" "InstallLocation"
    ${EndIf}
    ${If} $INSTDIR == ""
        ${If} $AllUsers == 1
            StrCpy $INSTDIR "$PROGRAMFILES64\Morvasti"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Morvasti"
        ${EndIf}
    ${EndIf}
FunctionEnd

; The uninstaller works in the mode its installation was made in: for all users when the
; machine's entry names its folder.
Function un.onInit
    SetRegView 64
    ReadRegStr $R0 HKLM "${KEY}" "InstallLocation"
    ${If} $R0 != ""
    ${AndIf} $R0 == $INSTDIR
        UserInfo::GetAccountType
        Pop $R1
        ${If} $R1 != "Admin"
            MessageBox MB_ICONSTOP "此程序是为所有用户安装的，卸载需要管理员权限。" /SD IDOK
            SetErrorLevel 740
            Quit
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

; Exactly what the installer put in place; the folder goes only when nothing else is left in it.
Section "Uninstall"
    !include "${LISTS}/uninstall.nsh"
    Delete "$INSTDIR\${UNINSTALLER}"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$DESKTOP\${NAME}.lnk"
    DeleteRegKey SHCTX "${KEY}"
    RMDir "$INSTDIR"
SectionEnd
