<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English catalogue: one message per resource id, sorted by id. -->
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>ID_RESSTR_ACTIONS_ABOUTDODAZEVUV</source>
        <translation>&amp;About Halcyra Control</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ABOUTDODAZEVUVKIOSK</source>
        <translation>&amp;About Halcyra Control KIOSK</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ABOUTLEGAL</source>
        <translation>&amp;Legal</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEALIGNBOTTOM</source>
        <translation>Align Bottom</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEALIGNHCENTER</source>
        <translation>Align Horizontal Center</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEALIGNLEFT</source>
        <translation>Align Left</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEALIGNRIGHT</source>
        <translation>Align Right</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEALIGNTOP</source>
        <translation>Align Top</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEALIGNVCENTER</source>
        <translation>Align Vertical Center</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEBRINGFORWARD</source>
        <translation>Bring Forward</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEBRINGTOFRONT</source>
        <translation>Bring to Front</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEDISTRIBUTEH</source>
        <translation>Distribute Horizontally</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEDISTRIBUTEV</source>
        <translation>Distribute Vertically</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEGROUP</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGESENDBACKWARD</source>
        <translation>Send Backward</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGESENDTOBACK</source>
        <translation>Send to Back</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_ARRANGEUNGROUP</source>
        <translation>Ungroup</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSADDCONTROLLER</source>
        <translation>Add Controller</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSADDPAGE</source>
        <translation>Add Page</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSDUPLICATE</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSEXPORT</source>
        <translation>Export Controller File...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSIMPORTPROJECT</source>
        <translation>Import Project...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSMOVEPAGEDOWN</source>
        <translation>Move Page Down</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSMOVEPAGEUP</source>
        <translation>Move Page Up</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSREMOVE</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSRENAME</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSRUN</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSRUNCONTROLLERFILE</source>
        <translation>Run Controller File</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_CONTROLLERSSETASHOME</source>
        <translation>Set as Home</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_DEVICESADD</source>
        <translation>Add Device</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_DEVICESREGISTER</source>
        <translation>Register Device</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_DEVICESREMOVE</source>
        <translation>Remove Device</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_DEVICESSORTASCENDING</source>
        <translation>Sort Ascending</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITAPPLYMASTERSTYLE</source>
        <translation>Apply Master Style</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITCOPY</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITCOPYSTYLE</source>
        <translation>Copy Style</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITCREATEMASTERBUTTON</source>
        <translation>Create Master Button</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITCREATEMASTERSLIDER</source>
        <translation>Create Master Slider</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITCUT</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITDELETE</source>
        <translation>De&amp;lete</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITDUPLICATE</source>
        <translation>&amp;Duplicate</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITDUPLICATEOTHERCHANNELS</source>
        <translation>Duplicate for Other Channels</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITPASTE</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITPASTESTYLE</source>
        <translation>Paste Style</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITPROJECTFILEIMAGES</source>
        <translation>Project File Images...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITREDO</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITREPEAT</source>
        <translation>Re&amp;peat</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITSAVEASMASTERSTYLE</source>
        <translation>Save as Master Style</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITSELECTALL</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_EDITUNDO</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILECLOSEPROJECT</source>
        <translation>&amp;Close Project</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILEEXIT</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILEEXPORTMASTERSTYLE</source>
        <translation>Export Master Style...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILEIMPORTMASTERSTYLE</source>
        <translation>Import Master Style...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILENEW</source>
        <translation>&amp;New Project</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILEOPENCONTROLLER</source>
        <translation>&amp;Open Controller File...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILEOPENPROJECT</source>
        <translation>Open &amp;Project...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILESAVE</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILESAVEAS</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_FILETRANSFER</source>
        <translation>Transfer Controller File</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_SETUPLOG</source>
        <translation>Log...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_SETUPMASTERSTYLE</source>
        <translation>Master Style...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_SETUPNETWORK</source>
        <translation>Network...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_SETUPOTHERS</source>
        <translation>Others...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_SETUPSECURITY</source>
        <translation>Security...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_TOOLCOLLAPSETREE</source>
        <translation>Collapse All</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_TOOLEXPANDTREE</source>
        <translation>Expand All</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_TOOLNEWPROJECTWIZARD</source>
        <translation>New Project Wizard...</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_TOOLOPENMASTERSTYLE</source>
        <translation>Open Master Style</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_TOOLZOOMFIT</source>
        <translation>Fit to Screen</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_TOOLZOOMIN</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_TOOLZOOMORIGIN</source>
        <translation>Actual Size</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_TOOLZOOMOUT</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_VIEWACTIONS</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_VIEWDOCKWINDOWALL</source>
        <translation>Show All Windows</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_VIEWFINDER</source>
        <translation>Finder</translation>
    </message>
    <message>
        <source>ID_RESSTR_ACTIONS_VIEWTOOLBAR</source>
        <translation>Tool Bar</translation>
    </message>
    <message>
        <source>ID_RESSTR_APPLICATION_DODAZEVUV</source>
        <translation>Halcyra Control</translation>
    </message>
    <message>
        <source>ID_RESSTR_APPLICATION_DODAZEVUVKIOSK</source>
        <translation>Halcyra Control KIOSK</translation>
    </message>
    <message>
        <source>ID_RESSTR_APPLICATION_MESSAGEDEVICESPECLOADFAILED</source>
        <translation>Failed to load Device Spec</translation>
    </message>
    <message>
        <source>ID_RESSTR_APPLICATION_ORGANIZATION</source>
        <translation>Korvan</translation>
    </message>
    <message>
        <source>ID_RESSTR_APPLICATION_VERSION</source>
        <translation>3.12.0.193</translation>
    </message>
    <message>
        <source>ID_RESSTR_CUSTOMMESSAGEBOX_TITLECONF</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>ID_RESSTR_CUSTOMMESSAGEBOX_TITLEINFO</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>ID_RESSTR_CUSTOMMESSAGEBOX_TITLEWARNING</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>ID_RESSTR_DEVICESTATUS_LABELHEADERDEVICELABEL</source>
        <translation>  Name  </translation>
    </message>
    <message>
        <source>ID_RESSTR_DEVICESTATUS_LABELHEADERIDENTIFIER</source>
        <translation>  Identifier  </translation>
    </message>
    <message>
        <source>ID_RESSTR_DEVICESTATUS_LABELHEADERIPADDRESS</source>
        <translation>  IP Address  </translation>
    </message>
    <message>
        <source>ID_RESSTR_DEVICESTATUS_LABELHEADERMODEL</source>
        <translation>  Model  </translation>
    </message>
    <message>
        <source>ID_RESSTR_DEVICESTATUS_LABELHEADERSTATUS</source>
        <translation>  Status  </translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGABOUT_COPYRIGHT</source>
        <translation>Copyright (C) Korvan. All rights reserved.</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGABOUT_VERSIONFORMAT</source>
        <translation>%1 Ver.%2</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGAUTHENTICATE_ADMIN</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGAUTHENTICATE_CODE</source>
        <translation>Leave blank if not entering a code.</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGAUTHENTICATE_MESSAGEINCORRECTPASSCODE</source>
        <translation>Failed to authenticate</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGAUTHENTICATE_MESSAGEWAIT</source>
        <translation>Too many wrong codes.&#10;Please wait %1 s before trying again.</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGAUTHENTICATE_POWERUSER</source>
        <translation>Power User</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGAUTHENTICATE_TITLE1</source>
        <translation>Enter code</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGAUTHENTICATE_TITLE2</source>
        <translation>Enter code to load </translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITDEVICEID_LABELIPADDRESS</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_LABELEDITPASS1</source>
        <translation>Enter Current Pass Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_LABELEDITPASS2</source>
        <translation>Enter New Pass Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_LABELEDITPASS3</source>
        <translation>Re-enter New Pass Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_LABELEDITPASS4</source>
        <translation>Show Pass Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_LABELTYPEADMINISTRATOR</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_LABELTYPEPOWERUSER</source>
        <translation>Power User</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_LABELTYPEUNLOCK</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEENTER4DIGITPASSCODE</source>
        <translation>Pass Code must be 4 digits</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEENTERCORRECTPASSCODE</source>
        <translation>Enter correct Pass Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEPASSCODESMISMATCH</source>
        <translation>Pass Codes do not match</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITPASSCODE_TITLE</source>
        <translation>Edit Pass Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITQZCENTREIP_BUTTONCANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITQZCENTREIP_BUTTONOK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITQZCENTREIP_PORTNO</source>
        <translation>Port No.</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITQZCENTREIP_TITLE</source>
        <translation>Edit IP Address</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITTEXT_BUTTONCANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGEDITTEXT_BUTTONOK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGFILESELECT_TITLEPROJECTFILE</source>
        <translation>Select Project File</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGLEGAL_TITLE</source>
        <translation>Legal</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGMESSAGEBOX_CANCELBTN</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGMESSAGEBOX_DISCARDBTN</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGMESSAGEBOX_NOBTN</source>
        <translation>No</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGMESSAGEBOX_NOSAVEBTN</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGMESSAGEBOX_SAVEBTN</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGMESSAGEBOX_YESBTN</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGPROJECTFILEIMAGES_BUTTONCLOSE</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGPROJECTFILEIMAGES_CONFIRMATIONDELETEIMAGES</source>
        <translation>Delete selected images from Project. Are you sure?</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGPROJECTFILEIMAGES_MESSAGENOIMAGESELECTED</source>
        <translation>Please select images to delete</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGPROJECTFILEIMAGES_TITLE</source>
        <translation>Imported Images</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_HYPHEN</source>
        <translation> -</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_IPADDRESS</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_LABELCONTROLLERS</source>
        <translation>Controllers</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_LABELDEVICES</source>
        <translation>Device ID Remapping</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_MANUALIP</source>
        <translation>Manual IP</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_MATCHDEVICEBY</source>
        <translation>Match Device By</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_MESSAGEIMPORTFAILED</source>
        <translation>The controllers could not be imported.
The project has too few free image places.</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_MODEL</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_NEW</source>
        <translation>New</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_REGISTERED</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_STATUS</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_TITLE</source>
        <translation>Select Controllers to Import</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTCONTROLLER_UNITID</source>
        <translation>Unit ID</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_BUTTONSELECT</source>
        <translation>Select File</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_FILTERIMAGES</source>
        <translation>Images (*.png *.bmp *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITBYTES</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITGB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITKB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITMB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITTB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_LABELCOMPRESSIONRATIO</source>
        <translation>Compression
Ratio</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_LABELTABIMAGESLIST1</source>
        <translation>From Project File</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_LABELTABIMAGESLIST2</source>
        <translation>From Controller File</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_LABELTABSELECTIMAGE</source>
        <translation>From Folder</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEFAILEDTOADDIMAGE</source>
        <translation>Failed to add the image to the file</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEFAILEDTOLOADIMAGE</source>
        <translation>Failed to load image</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEIMAGETOOLARGE</source>
        <translation>The image is too large to be imported</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEMAXIMAGESTOTALSIZEREACHED</source>
        <translation>Unable to add Image, as it will exceed the total size maximum limit for Images.
You are currently using %1 of the allowed %2.</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_MESSAGENOIMAGESELECTED</source>
        <translation>Please select an image</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_TITLE</source>
        <translation>Select Image</translation>
    </message>
    <message>
        <source>ID_RESSTR_DIALOGSELECTIMAGE_TOOLTIPFORMAT</source>
        <translation>Name: %1
Resolution: %2
Size: %3</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCKWIDGETTITLEBAR_TOOLTIPCLOSEWINDOW</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_CONFIRMATIONFILEEXIST</source>
        <translation>A file with the same name already exists in the currently selected folder.
Replace with new file?</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_DEFAULTPROJECTFILENAME</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_FILTERCONTROLLERFILE</source>
        <translation>Controller File (*.%1)</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_FILTERPROJECTFILE</source>
        <translation>Project File (*.%1)</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILE</source>
        <translation>Failed to open file.
Error code : %1</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILEBADALLOC</source>
        <translation>Failed to open file.
Exception : bad allocation
Error code : %1</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILEINUSE</source>
        <translation>Cannot open, file already in use</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOSAVEFILE</source>
        <translation>Failed to save file.
Error code : %1</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOSAVEFILEBADALLOC</source>
        <translation>Failed to save file.
Exception : bad allocation
Error code : %1</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_MESSAGEUNSUPPORTEDVERSION</source>
        <translation>%1 created using a newer version of %2.
Please download and install the latest version to open this file.</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_TITLEEXPORTCONTROLLERFILE</source>
        <translation>Export Controller File</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_TITLEOPENFILE</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_TITLESAVEFILE</source>
        <translation>Save File</translation>
    </message>
    <message>
        <source>ID_RESSTR_DOCUMENTSMANAGER_TITLESELECTSAVEFOLDER</source>
        <translation>Select Folder</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_BUTTONABORT</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_BUTTONCLOSE</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_BUTTONEXPORT</source>
        <translation>Select Destination Folder</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_BUTTONTRANSFER</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORFILEEMPTY</source>
        <translation>The file %1 is empty.&#10;There is nothing to transfer.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORFILENAMEBLANK</source>
        <translation>Please specify File Name.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORFILEUNREADABLE</source>
        <translation>The file %1 cannot be read.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORFORBIDDEN</source>
        <translation>Failed to transfer file to&#10;%1&#10;&#10;Possible causes:&#10;- User declined file transfer at iPad&#10;- A file with the same name already exists in Halcyra Touch Kiosk</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORHTTPCLIENTSOCKET</source>
        <translation>Lost connection to %1 &#10;due to a communication error. &#10;There may be network problems.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORKSDPSOCKET</source>
        <translation>Lost connection to %1&#10;due to error in device detection.&#10;There may be network problems. </translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORNODEFINED</source>
        <translation>An unexpected error occurred.&#10;Please restart Halcyra Control and repeat file transfer steps.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERROROTHERUSERACCESSING</source>
        <translation>A connection cannot be established because %1 is currently communicating with another computer.&#10;Please try again later.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORSENDMESSAGE</source>
        <translation>Received an unexpected message while communicating with %1.&#10;Please try again.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORSERVERINTERNAL</source>
        <translation>An unexpected error occurred.&#10;Please restart Halcyra Control to successfully transfer files.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_ERRORSERVERUNAVAILABLE</source>
        <translation>A connection to %1 cannot be established. &#10;Please re-launch Halcyra Touch Kiosk, and click the Refresh button again.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_LABELEXPORTFILE</source>
        <translation>File Name               </translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_LABELEXPORTPANEL</source>
        <translation>Controller Name    %1</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_LABELHEADERIPADDRESS</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_LABELHEADERSERVICE</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_MESSAGESENDCOMPLETE</source>
        <translation>File transfer completed.</translation>
    </message>
    <message>
        <source>ID_RESSTR_FILETRANSFER_TITLE</source>
        <translation>Transfer Controller File</translation>
    </message>
    <message>
        <source>ID_RESSTR_INPUTVALUEDIALOG_MESSAGENOTANUMBER</source>
        <translation>Not a number.</translation>
    </message>
    <message>
        <source>ID_RESSTR_INPUTVALUEDIALOG_MESSAGENOTTYPABLE</source>
        <translation>No value of this parameter can be typed.</translation>
    </message>
    <message>
        <source>ID_RESSTR_INPUTVALUEDIALOG_MESSAGEOUTOFRANGE</source>
        <translation>Out of range: %1 to %2.</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X10</source>
        <translation>16:10</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X9</source>
        <translation>16:9</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2</source>
        <translation>3:2</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4</source>
        <translation>3:4 (Portrait)</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3</source>
        <translation>4:3 (Landscape)</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_BORDERSTYLE_NONE</source>
        <translation>None</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_BORDERSTYLE_SOLID</source>
        <translation>Solid</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_BORDERSTYLE_THICK</source>
        <translation>Thick</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_BORDERSTYLE_THINONBLACK</source>
        <translation>Thin on Black</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_BORDERSTYLE_THINONWHITE</source>
        <translation>Thin on White</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES</source>
        <translation>-90 degrees</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES</source>
        <translation>+90 degrees</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_DIRECTION_ZERODEGREES</source>
        <translation>0 degrees</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_NONE</source>
        <translation>None</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOM</source>
        <translation>Shadow Bottom</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMLEFT</source>
        <translation>Shadow Bottom Left</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT</source>
        <translation>Shadow Bottom Right</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT</source>
        <translation>Shadow Left</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_SHADOW_RIGHT</source>
        <translation>Shadow Right</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_SHADOW_TOP</source>
        <translation>Shadow Top</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_SHADOW_TOPLEFT</source>
        <translation>Shadow Top Left</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EFFECT_SHADOW_TOPRIGHT</source>
        <translation>Shadow Top Right</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFILL</source>
        <translation>Aspect Fill</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT</source>
        <translation>Aspect Fit</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EXPANSIONMODE_FULL</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_EXPANSIONMODE_NONE</source>
        <translation>None</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_GRADIENT_NONE</source>
        <translation>None</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_HALIGNMENT_CENTER</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_HALIGNMENT_LEFT</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_HALIGNMENT_RIGHT</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_IMAGETYPE_PRESET</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_IMAGETYPE_SETTINGS</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LABELPOSITION_BOTTOM</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LABELPOSITION_CENTER</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LABELPOSITION_LEFT</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LABELPOSITION_RIGHT</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LABELPOSITION_TOP</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LINESTYLE_DASHDOTDOTLINE</source>
        <translation>Dash Dot Dot Line</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LINESTYLE_DASHDOTLINE</source>
        <translation>Dash Dot Line</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LINESTYLE_DASHLINE</source>
        <translation>Dash Line</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LINESTYLE_DOTLINE</source>
        <translation>Dot Line</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_LINESTYLE_SOLIDLINE</source>
        <translation>Solid Line</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_SHAPE_ELLIPSE</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_SHAPE_POLYGON</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_SHAPE_RECTANGLE</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_VALIGNMENT_BOTTOM</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_VALIGNMENT_CENTER</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>ID_RESSTR_LISTS_VALIGNMENT_TOP</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>ID_RESSTR_MASTERSTYLE_MESSAGEFAILEDTOIMPORTSTYLEFILE</source>
        <translation>Failed to import the style file</translation>
    </message>
    <message>
        <source>ID_RESSTR_MASTERSTYLE_MESSAGESTYLEFILEIMAGESTOOLARGE</source>
        <translation>Unable to import the style file, as its images would exceed the total size maximum limit for Images.</translation>
    </message>
    <message>
        <source>ID_RESSTR_MASTERSTYLE_MESSAGESTYLEFILETOONEW</source>
        <translation>The style file was written by a newer version and cannot be read</translation>
    </message>
    <message>
        <source>ID_RESSTR_MENUBAR_ABOUT</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>ID_RESSTR_MENUBAR_FILE</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_BOOLSTRINGF</source>
        <translation>No</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_BOOLSTRINGT</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_NOASSIGNINDICATOR</source>
        <translation>No Assign Indication</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_OFFLINEINDICATOR</source>
        <translation>Offline Indication</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELBACK</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELDEVICEISOFFLINE</source>
        <translation>Device is offline</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELFOLDERISEMPTY</source>
        <translation>Folder is empty</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELLOADING</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_DEFAULTMASTERSTYLEFILENAME</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_FILTERMASTERSTYLEFILE</source>
        <translation>Style File (*.kqzcs)</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_TITLEEXPORTMASTERSTYLE</source>
        <translation>Export Style</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_TITLEIMPORTMASTERSTYLE</source>
        <translation>Import Style</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_BUTTONREFRESH</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_BUTTONRUN</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_BUTTONSELECTFILE</source>
        <translation>Select File</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_ERRORFORBIDDENRUN</source>
        <translation>Access declined by&#10;%1</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_ERRORNOSELECTNETWORKCARD</source>
        <translation>A network interface must be selected in order to transfer files</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_FILTERQZTOUCHCONTROLLERFILE</source>
        <translation>Controller File (*.kqztk)</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_MESSAGESAVEDQZCKFILE</source>
        <translation>Halcyra Control KIOSK settings file was saved.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_MESSAGESAVEDQZTKFILE</source>
        <translation>Halcyra Touch Kiosk settings file was saved.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_SUBTITLEEXPORT</source>
        <translation>Specify file name to Export Controller to local disk or Halcyra Touch Kiosk (iPad)</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_SUBTITLEEXPORT_MP</source>
        <translation>Specify file name to Export Controller to local disk or Halcyra Control KIOSK (iPad)</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_SUBTITLERUNCONTROLLER</source>
        <translation>Preview on Halcyra Touch Kiosk (iPad)</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_SUBTITLERUNCONTROLLER_MP</source>
        <translation>Preview on Halcyra Control KIOSK (iPad)</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TABTITLEEXPORT</source>
        <translation>To Your Computer</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TABTITLETRANSFER</source>
        <translation>To Halcyra Touch Kiosk (iPad)</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TABTITLETRANSFER_MP</source>
        <translation>To Halcyra Control KIOSK (iPad)</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTRUNCONTROLLER</source>
        <translation>1. Connect both PC and iPad to the same network and launch Halcyra&#10;    Touch Kiosk V3 (or later) on iPad.&#10;2. Halcyra Touch Kiosk will show in the list below once discovered on network.&#10;3. Select the target iPad and click “Run” button to preview this Controller on iPad.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTRUNCONTROLLER_MP</source>
        <translation>1. Connect both PC and iPad to the same network and launch Halcyra&#10;    Control KIOSK V4 (or later) on iPad.&#10;2. Halcyra Control KIOSK will show in the list below once discovered on network.&#10;3. Select the target iPad and click “Run” button to preview this Controller on iPad.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTSELECTFILE</source>
        <translation>1. Select a file to transfer to Halcyra Touch Kiosk</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTSELECTFILE2</source>
        <translation>2. Connect both PC and iPad to the same network and launch Halcyra&#10;    Touch Kiosk V3 (or later) on iPad.&#10;3. Halcyra Touch Kiosk will show in the list below once discovered on network. &#10;4. Select the target iPad and click “Transfer” button to transfer this Controller file to iPad.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTSELECTFOLDER</source>
        <translation>Select destination folder for Halcyra Touch Kiosk settings file to be saved</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTSELECTFOLDER_MP</source>
        <translation>Select destination folder for Halcyra Control KIOSK settings file to be saved</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTTRANSFER</source>
        <translation>1. Connect both PC and iPad to the same network and launch Halcyra&#10;    Touch Kiosk V3 (or later) on iPad.&#10;2. Halcyra Touch Kiosk will show in the list below once discovered on network. &#10;3. Select the target iPad and click “Transfer” button to transfer this Controller file to iPad.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTTRANSFER_MP</source>
        <translation>1. Connect both PC and iPad to the same network and launch Halcyra&#10;    Control KIOSK V4 (or later) on iPad.&#10;2. Halcyra Control KIOSK will show in the list below once discovered on network. &#10;3. Select the target iPad and click “Transfer” button to transfer this Controller file to iPad.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TITLEEXPORT</source>
        <translation>Export Controller File</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TITLERUN</source>
        <translation>Run Controller File</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC</source>
        <translation>Other PC</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELCONFIGUREQZCENTRE</source>
        <translation>To configure the monitoring service on this PC, open its settings page.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELDESTINATIONIP</source>
        <translation>Destination IP Address</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELDESTINATIONQZMONITORING</source>
        <translation>Destination of the Monitoring Service</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELLINKQZCENTRECONFIG</source>
        <translation>&lt;a href=&quot;http://localhost:%1/&quot;&gt;Monitoring service settings (localhost:%1)&lt;/a&gt;</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELPORTNO</source>
        <translation>Port No.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELTABLOG</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELUNITSECOND</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_RADIOBUTTONOTHERPC</source>
        <translation>Other PC</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_SETUP_RADIOBUTTONTHISPC</source>
        <translation>This PC</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_CONTACTLISTBUTTON</source>
        <translation>Contact List</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_RECENTLISTBUTTON</source>
        <translation>Recent List</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_SYSTEMMONITOR</source>
        <translation>System Monitor</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON</source>
        <translation>Track List</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLOR</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SYSTEMMONITOR_OFFLINEMESSAGE</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_OFFLINEMESSAGE</source>
        <translation>Device is offline</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSERROR</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSFAULT</source>
        <translation>Fault</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSNORMAL</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSOFFLINE</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSUNKNOWN</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSWARNING</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_UNSUPPORTEDDIRECTXVERSION</source>
        <translation>This PC does not meet the minimum requirements for running this feature.</translation>
    </message>
    <message>
        <source>ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_DEFAULTCONFIRMATION</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>ID_RESSTR_RECENTFILESAREA_FIX</source>
        <translation>Favorite</translation>
    </message>
    <message>
        <source>ID_RESSTR_RECENTFILESAREA_OPEN</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>ID_RESSTR_RECENTFILESAREA_QUESTION</source>
        <translation>Remove this file from recent file list?</translation>
    </message>
    <message>
        <source>ID_RESSTR_RECENTFILESAREA_REMOVE</source>
        <translation>Remove from History</translation>
    </message>
    <message>
        <source>ID_RESSTR_RECENTFILESAREA_SAVECHANGES</source>
        <translation>Do you want to save changes to this project file before closing?</translation>
    </message>
    <message>
        <source>ID_RESSTR_RECENTFILESAREA_SUFFIX</source>
        <translation>

Selected file:
</translation>
    </message>
    <message>
        <source>ID_RESSTR_RECENTFILESAREA_TITLE</source>
        <translation>File not found!</translation>
    </message>
    <message>
        <source>ID_RESSTR_RECENTFILESAREA_WARNING</source>
        <translation>Please unlock to remove it.</translation>
    </message>
    <message>
        <source>ID_RESSTR_SCREENLOCKAREA_TITLE</source>
        <translation>Enter Unlock Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_BUTTONEDITADMINISTRATORCODE</source>
        <translation>Edit Administrator Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_BUTTONEDITPOWERUSERCODE</source>
        <translation>Edit Power User Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_BUTTONEDITUNLOCKCODE</source>
        <translation>Edit Unlock Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELHEADERIPADDRESS</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELHEADERMACADDRESS</source>
        <translation>MAC Address</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELHEADERNETWORKCARD</source>
        <translation>Network Card Name</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELHEADERSTATUS</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELHEADERSUBNETMASK</source>
        <translation>Subnet Mask</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELMEASUREMENTUNIT</source>
        <translation>Size/Position Measurement Unit</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELOPENWITHFULLSCREENSTYLE</source>
        <translation>Always open this file with full screen style</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELPASSCODE</source>
        <translation>Pass Code</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELSCREENLOCK</source>
        <translation>Auto Screen Lock</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELSCREENLOCKBACKGROUNDCOLOR</source>
        <translation>Background Color</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELSCREENLOCKENABLE</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELSCREENLOCKIMAGE</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELSCREENLOCKIMAGEEXPANSIONMODE</source>
        <translation>Expansion Mode</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELSCREENLOCKTIMEOUT</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELSCREENLOCKTIMEOUTVALUE</source>
        <translation>%1 sec</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELSELECTNETWORK</source>
        <translation>Select one or multiple network interfaces to communicate with devices</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELTABNETWORK</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELTABOTHERSETTINGS</source>
        <translation>Other Settings</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELTABSECURITY</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELUNITCENTIMETERS</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELUNITDEGREES</source>
        <translation>degrees</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELUNITINCHES</source>
        <translation>inch</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELUNITMINUTE</source>
        <translation>min</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_LABELUNITPOINTS</source>
        <translation>pt</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_NETWORKCARDSTATUSDOWN</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_NETWORKCARDSTATUSUP</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_RADIOBUTTONUNITCENTIMETERS</source>
        <translation>Centimeters</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_RADIOBUTTONUNITINCHES</source>
        <translation>Inches</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_RADIOBUTTONUNITPOINTS</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>ID_RESSTR_SETUP_TITLE</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGECONTROLLERSMAXCOUNTREACHED</source>
        <translation>Cannot add Controller.
You have reached the maximum limit of Controllers.</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEINVALIDIPADDRESS</source>
        <translation>Invalid IP Address</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEPAGESMAXCOUNTREACHED</source>
        <translation>Cannot add Page.
You have reached the maximum limit of Pages.</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEWIDGETSMAXCOUNTREACHED</source>
        <translation>Cannot duplicate Page.
You have reached the maximum limit of widgets.</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWDEVICES_LABELAUTOID</source>
        <translation>%1 (ID : %2)</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWDEVICES_LABELMANUALID</source>
        <translation>%1 (IP : %2)</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWDEVICES_MESSAGEDEVICEIDALREADYUSED</source>
        <translation>Device Identifier is already used</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWDEVICES_MESSAGEINVALIDDEVICEIDENTIFIER</source>
        <translation>Invalid Device Identifier</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWPROPERTIES_HEADERPROPERTY</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>ID_RESSTR_SUBWINDOWPROPERTIES_HEADERVALUE</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_MESSAGECHANGEFULLSCREEN</source>
        <translation>Are you sure you want to switch to full screen?
After switching, press ESC key to exit at any time.</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_STATUSALLDEVICESOFFLINE</source>
        <translation>All Devices are OFFLINE</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_STATUSALLDEVICESONLINE</source>
        <translation>All Devices are ONLINE</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_STATUSCONNECTIONERROR</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_STATUSSOMEDEVICESONLINE</source>
        <translation>%1/%2 Devices are ONLINE</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPCLOSE</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPCLOSEFILE</source>
        <translation>Close File</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPDEVICEINFO</source>
        <translation>Device Info</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPFULLSCREEN</source>
        <translation>Fullscreen</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPMAXIMIZE</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPMINIMIZE</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPPAGELIST</source>
        <translation>Page List</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPRESTOREDOWN</source>
        <translation>Restore Down</translation>
    </message>
    <message>
        <source>ID_RESSTR_TITLEBAR_TOOLTIPSETUP</source>
        <translation>&amp;Setup</translation>
    </message>
    <message>
        <source>ID_RESSTR_WIDGETTYPE_DIALER</source>
        <translation>Dialer</translation>
    </message>
    <message>
        <source>ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON</source>
        <translation>Direct Set Button</translation>
    </message>
    <message>
        <source>ID_RESSTR_WIDGETTYPE_ONOFFBUTTON</source>
        <translation>On/Off Button</translation>
    </message>
    <message>
        <source>ID_RESSTR_WIDGETTYPE_RECALLBUTTON</source>
        <translation>Recall Button</translation>
    </message>
    <message>
        <source>ID_RESSTR_WIDGETTYPE_SHAPE</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>ID_RESSTR_WIDGETTYPE_SLIDER</source>
        <translation>Slider</translation>
    </message>
</context>
</TS>
